/*
 * Keeps one account's session token in a mutex-guarded slot and hands it out while account and age
 * fit. The versions without a time read the clock and call the *_at versions, which take the lock,
 * so they must not lock themselves.
 */
#include "http/session.hpp"

#include <chrono>
#include <mutex>

namespace http {

namespace {

// Dashes dropped and letters lower-cased, so both forms of a UUID compare equal.
std::string normalise(std::string_view id) {
  // "AB-12" and "ab12" both become "ab12".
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

std::optional<std::string> ServiceSessionSlot::cached_at(std::string_view account_id, std::uint64_t now) const {
  std::lock_guard lock(m_);
  if (!slot_) return std::nullopt;
  if (normalise(slot_->account_id) != normalise(account_id)) return std::nullopt;
  // With issued_at 1000 the token is served up to 44199 and refused from 44200 on. An expired
  // session stays in the slot until it is replaced or cleared.
  if (now >= slot_->issued_at + service_session_lifetime_s) return std::nullopt;
  return slot_->token;
}

std::optional<std::string> ServiceSessionSlot::cached(std::string_view account_id) const {
  return cached_at(account_id, unix_now_s());
}

void ServiceSessionSlot::store_at(std::string account_id, std::string token, std::uint64_t issued_at) {
  std::lock_guard lock(m_);
  slot_ = ServiceSession{std::move(account_id), std::move(token), issued_at};
}

void ServiceSessionSlot::store(std::string account_id, std::string token) {
  store_at(std::move(account_id), std::move(token), unix_now_s());
}

void ServiceSessionSlot::clear() {
  std::lock_guard lock(m_);
  slot_.reset();
}

}  // namespace http
