// Fake product service (challenge, session, the account's cape, sharing, the gallery, cape images
// with ETag and 304) and the game vendor's session join it checks against. A session is granted
// only for a challenge this fake issued and that the account joined with its Minecraft token;
// the cape calls accept only sessions it granted. Every endpoint can be scripted with answers that
// are used up before it answers normally again.
#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fakes.hpp"

namespace fakes::capes {

inline constexpr const char* SERVICE_HOST = "api.ostrel.dev";
inline constexpr const char* JOIN_HOST = "sessionserver.mojang.com";
inline constexpr const char* JOIN_PATH = "/session/minecraft/join";

enum class Endpoint { challenge, join, session, upload, read, share, remove, gallery };

struct StoredCape {
  std::string name;
  std::string png;
  bool shared = false;
  std::int64_t shared_at = 0;
  std::string etag;  // empty: answered without an ETag
};

class Product {
 public:
  explicit Product(Server& server);

  void set_token(std::string token);          // the Minecraft token the join accepts
  void set_challenge(std::string challenge);  // what the challenge answers from now on
  void set_cape(const std::string& id, StoredCape cape);
  std::optional<StoredCape> cape(const std::string& id) const;
  void revoke_sessions();                     // every granted session stops being accepted
  void script(Endpoint endpoint, std::vector<Reply> replies);

  std::size_t sessions_granted() const;
  std::vector<std::string> joined_server_ids() const;

 private:
  std::optional<Reply> scripted(Endpoint e);
  std::optional<std::string> session_owner(const LoggedRequest& r) const;  // with m_ held

  Server& server_;
  mutable std::mutex m_;
  std::string token_;
  std::optional<std::string> challenge_override_;
  std::set<std::string> issued_;
  std::set<std::pair<std::string, std::string>> joins_;  // (profile, serverId)
  std::vector<std::string> joined_ids_;
  std::map<std::string, std::string> sessions_;          // session -> profile id
  std::map<std::string, StoredCape> capes_;
  std::map<Endpoint, std::deque<Reply>> scripts_;
  std::size_t serial_ = 0;
  std::size_t granted_ = 0;
};

}  // namespace fakes::capes
