// Accounts and sign-in: the operations other parts of the launcher use.
//
//   auto profile = co_await auth::sign_in(state, settings);         // browser sign-in, stored
//   auto account = co_await auth::play_account(state, settings);    // before Play
//   auto account = co_await auth::fresh_active_account(state, settings);  // skins, capes, bench
//
// Each takes the AppState: its HTTP client, its account-store lock, its refresh lock and opener.
//
// Tokens and codes never reach a log line, an error text or a reply.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "auth/account.hpp"
#include "core/async/semaphore.hpp"
#include "auth/msa.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace http {
class Client;
}
namespace lib {
struct AppState;
}
namespace settings {
struct Settings;
}

namespace auth {

// Writes "ostrel auth: {tag} — {detail}" to standard error; returns kind auth with the sentence.
lib::CommandError user_error(std::string_view sentence, std::string_view tag, std::string_view detail);

// The active account read afresh from the store; kind auth "Not signed in" when there is none.
lib::Task<lib::Result<Account>> active_account();

// Now in whole Unix seconds (a clock before 1970 reads 0).
std::uint64_t unix_now();
// now + seconds, held at the largest value instead of wrapping.
std::uint64_t expiry_after(std::uint64_t now, std::uint64_t seconds);
// Fresh for a margin: now + margin < expires_at (the sum held at the largest value).
bool is_fresh(const Account& account, std::uint64_t now, std::uint64_t margin);

inline constexpr std::uint64_t PLAY_MARGIN = 72'000;      // prewarm and Play refresh below this
inline constexpr std::uint64_t FALLBACK_MARGIN = 300;     // a cached token still good for Play
inline constexpr std::uint64_t PROFILE_FETCH_MARGIN = 300;  // fresh_active_account

// Xbox Live, XSTS, Minecraft login and profile; then the account is stored and made active.
lib::Task<lib::Result<McProfile>> complete_sign_in(lib::AppState& state, msa::MsaTokens tokens);
// The browser sign-in of one account, stored as the active account.
lib::Task<lib::Result<McProfile>> sign_in(lib::AppState& state, settings::Settings settings);

// Renews a stored account: refresh grant, then the whole chain. Only updates the record that is
// already stored (a record signed out meanwhile stays out: "Account store lost during refresh"),
// and never changes which account is active.
lib::Task<lib::Result<Account>> refresh_account(lib::AppState& state, settings::Settings settings, Account account);
// The prewarm's guarded refresh of the active account; reports on standard error only.
lib::Task<void> prewarm_active_account(lib::AppState& state, settings::Settings settings);
// The account Play launches with (guarded refresh, cached fallback while 300 s are left).
lib::Task<lib::Result<Account>> play_account(lib::AppState& state, settings::Settings settings);
// The active account with a token good for more than 300 s (refreshed otherwise, no lock, no
// fallback).
lib::Task<lib::Result<Account>> fresh_active_account(lib::AppState& state, settings::Settings settings);

// One pass of the prewarm task: nothing without AppState or while a game runs; else the settings
// are read and the active account prewarmed.
lib::Task<void> token_prewarm_pass(lib::AppState& state);

// The lock of the guarded refreshes (prewarm and Play), one per AppState. Waiting suspends the task.
struct RefreshLock {
  lib::async::Mutex lock;
};

}  // namespace auth
