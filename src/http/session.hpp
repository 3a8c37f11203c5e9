// The product-service session of one account, cached for 12 hours in one slot.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace http {

inline constexpr std::uint64_t service_session_lifetime_s = 43'200;

struct ServiceSession {
  std::string account_id;
  std::string token;
  std::uint64_t issued_at = 0;  // Unix seconds
};

// The one slot of an AppState: the session of the account signed in to the product service.
class ServiceSessionSlot {
 public:
  // The token stored for this account (dashes and letter case ignored), while it is younger than
  // 12 hours; nothing otherwise.
  std::optional<std::string> cached(std::string_view account_id) const;
  // Replaces the slot with a session issued now.
  void store(std::string account_id, std::string token);
  void clear();

  // The same with the clock given (Unix seconds).
  std::optional<std::string> cached_at(std::string_view account_id, std::uint64_t now) const;
  void store_at(std::string account_id, std::string token, std::uint64_t issued_at);

 private:
  mutable std::mutex m_;
  std::optional<ServiceSession> slot_;
};

// The wall clock in whole Unix seconds (0 before 1970).
std::uint64_t unix_now_s();

}  // namespace http
