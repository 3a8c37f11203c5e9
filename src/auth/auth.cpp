// Operations shared by the sign-in, the refresh and the account commands.
#include "auth/auth.hpp"

#include <limits>

#include <fmt/format.h>

#include "auth/store.hpp"
#include "core/user_error.hpp"

namespace auth {

// Only the sentence reaches the returned error; tag and detail go to the log line alone, so detail
// must already be free of tokens and codes.
lib::CommandError user_error(std::string_view sentence, std::string_view tag, std::string_view detail) {
  util::log_line(fmt::format("ostrel auth: {} — {}", tag, detail));
  return lib::CommandError::auth(std::string(sentence));
}

lib::Task<lib::Result<Account>> active_account() {
  auto loaded = co_await store::load_async();
  if (!loaded.ok()) co_return lib::fail(std::move(loaded).error());
  if (loaded->active)
    for (Account& a : loaded->accounts)
      if (a.profile.id == *loaded->active) co_return std::move(a);
  // Reached with no active id, and also when the active id matches none of the stored accounts.
  co_return lib::fail(lib::CommandError::auth("Not signed in"));
}

std::uint64_t unix_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto s = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

std::uint64_t expiry_after(std::uint64_t now, std::uint64_t seconds) {
  constexpr auto top = std::numeric_limits<std::uint64_t>::max();
  // Comparing with top - now keeps the test itself from wrapping, which now + seconds could do.
  return seconds > top - now ? top : now + seconds;
}

bool is_fresh(const Account& account, std::uint64_t now, std::uint64_t margin) {
  // The comparison is strict: with now 1000 and margin 300, an expiry of 1300 is stale and 1301 is
  // fresh.
  return expiry_after(now, margin) < account.mc_token_expires_at;
}

}  // namespace auth
