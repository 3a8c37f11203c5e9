// A signed-in account and its game profile, as the account store keeps them.
#pragma once
#include <cstdint>
#include <string>

#include "core/result.hpp"
#include "util/json.hpp"

namespace auth {

// A game profile. Its id is the account's identity everywhere, compared byte for byte.
struct McProfile {
  std::string id;
  std::string name;

  bool operator==(const McProfile&) const = default;
};

struct Account {
  std::string msa_refresh_token;
  std::string mc_access_token;
  std::uint64_t mc_token_expires_at = 0;  // Unix seconds
  McProfile profile;

  bool operator==(const Account&) const = default;
};

// Reads a profile object: "id" and "name" required, other keys ignored, a repeated key refused.
lib::Status read_profile(const util::json::Value& v, McProfile& out);
// {"id", "name"} in that order.
util::json::Json profile_json(const McProfile& p);

}  // namespace auth
