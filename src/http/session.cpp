#include "http/session.hpp"

#include <chrono>
#include <mutex>

namespace http {

namespace {

std::mutex slot_lock;
std::optional<ServiceSession> slot;

// Dashes dropped and letters lower-cased, so both forms of a UUID compare equal.
std::string normalise(std::string_view id) {
  std::string out;
  out.reserve(id.size());
  for (char c : id) {
    if (c == '-') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

std::uint64_t unix_now_s() {
  auto d = std::chrono::system_clock::now().time_since_epoch();
  auto s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

std::optional<std::string> cached_service_session_at(std::string_view account_id, std::uint64_t now) {
  std::lock_guard lock(slot_lock);
  if (!slot) return std::nullopt;
  if (normalise(slot->account_id) != normalise(account_id)) return std::nullopt;
  if (now >= slot->issued_at + service_session_lifetime_s) return std::nullopt;
  return slot->token;
}

std::optional<std::string> cached_service_session(std::string_view account_id) {
  return cached_service_session_at(account_id, unix_now_s());
}

void store_service_session_at(std::string account_id, std::string token, std::uint64_t issued_at) {
  std::lock_guard lock(slot_lock);
  slot = ServiceSession{std::move(account_id), std::move(token), issued_at};
}

void store_service_session(std::string account_id, std::string token) {
  store_service_session_at(std::move(account_id), std::move(token), unix_now_s());
}

void clear_service_session() {
  std::lock_guard lock(slot_lock);
  slot.reset();
}

}  // namespace http
