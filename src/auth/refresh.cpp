// Renewing stored accounts: the refresh itself, the guarded refresh of the active account that
// the prewarm and Play share, the 300-second check, and the prewarm task.
#include <fmt/format.h>

#include "auth/auth.hpp"
#include "auth/chain.hpp"
#include "http/test_config.hpp"
#include "commands/app_state.hpp"
#include "settings/file.hpp"
#include "core/user_error.hpp"

namespace auth {

namespace {

using namespace std::chrono_literals;

// What guarded_refresh hands to the prewarm and to play_account. read is filled for every kind, so
// play_account can still fall back on the old token after a failed refresh; renewed and error are
// filled only for their own kind.
struct Guarded {
  enum class Kind { fresh, refreshed, failed } kind = Kind::fresh;
  Account read;                        // the active account as read (the second read when locked)
  Account renewed;                     // kind refreshed
  std::optional<lib::CommandError> error;  // kind failed
};

// A failure to read the active account is the error; a failed refresh is Kind::failed.
lib::Task<lib::Result<Guarded>> guarded_refresh(lib::AppState& state, settings::Settings settings) {
  auto first = co_await active_account();
  if (!first.ok()) co_return lib::fail(std::move(first).error());
  // Returned without taking the lock, so a caller with nothing to renew doesn't wait for a refresh
  // under way.
  if (is_fresh(*first, unix_now(), PLAY_MARGIN)) co_return Guarded{Guarded::Kind::fresh, std::move(first).value()};

  // Held until the coroutine returns, across the network calls of refresh_account, so two callers
  // here can't send the same refresh token at once: the second waits, reads the renewed account
  // and returns it as fresh.
  auto guard = co_await state.subsystem<RefreshLock>().lock.lock();
  // Read again under the lock: a refresh that held it before may have renewed the account, or
  // the player switched to another one meanwhile.
  auto second = co_await active_account();
  if (!second.ok()) co_return lib::fail(std::move(second).error());
  Guarded g;
  g.read = std::move(second).value();
  if (is_fresh(g.read, unix_now(), PLAY_MARGIN)) co_return g;
  auto renewed = co_await refresh_account(state, std::move(settings), g.read);
  if (renewed.ok()) {
    g.kind = Guarded::Kind::refreshed;
    g.renewed = std::move(renewed).value();
  } else {
    g.kind = Guarded::Kind::failed;
    g.error = std::move(renewed).error();
  }
  co_return g;
}

}  // namespace

// Trades the stored refresh token for new Microsoft tokens, runs the chain with the new access
// token and records the result. The first failing step ends it, and nothing is recorded before the
// chain has succeeded.
lib::Task<lib::Result<Account>> refresh_account(lib::AppState& state, settings::Settings settings, Account account) {
  std::shared_ptr<http::Client> client = state.http_client;
  std::string id = msa::client_id(settings);
  msa::GrantPairs grant{{"grant_type", "refresh_token"}, {"refresh_token", account.msa_refresh_token}};
  auto tokens = co_await msa::request_token(client, std::move(id), std::move(grant));
  if (!tokens.ok()) co_return lib::fail(std::move(tokens).error());
  auto session = co_await chain::run(client, std::move(tokens->access_token));
  if (!session.ok()) co_return lib::fail(std::move(session).error());
  // The refresh token kept is the one just received, not the one sent. Expiry is counted from now,
  // after the chain has answered.
  Account renewed{std::move(tokens->refresh_token), std::move(session->minecraft.access_token),
                  expiry_after(unix_now(), session->minecraft.expires_in), session->profile};
  auto stored = co_await chain::record_account_async(state, std::move(renewed), chain::Merge::refresh);
  co_return stored;
}

// Reports nothing to its caller: a failed refresh is only logged, since play_account tries again
// itself, and an account that can't be read ends it silently.
lib::Task<void> prewarm_active_account(lib::AppState& state, settings::Settings settings) {
  auto g = co_await guarded_refresh(state, std::move(settings));
  if (!g.ok()) co_return;
  if (g->kind == Guarded::Kind::refreshed)
    util::log_line(fmt::format("ostrel: token prewarmed for {}", g->read.profile.name));
  else if (g->kind == Guarded::Kind::failed)
    util::log_line(fmt::format("ostrel: token prewarm failed ({}) — Play will refresh",
                               lib::fmt_command_error(*g->error)));
}

lib::Task<lib::Result<Account>> play_account(lib::AppState& state, settings::Settings settings) {
  auto g = co_await guarded_refresh(state, std::move(settings));
  // Only a failed account read ends here; a failed refresh arrives as an ok result of kind failed.
  if (!g.ok()) co_return lib::fail(std::move(g).error());
  switch (g->kind) {
    case Guarded::Kind::fresh: co_return std::move(g->read);
    case Guarded::Kind::refreshed: co_return std::move(g->renewed);
    case Guarded::Kind::failed: break;
  }
  // Tests the old token again, now by FALLBACK_MARGIN. If it passes, the refresh failure is only
  // logged and the cached account is returned; if not, the refresh error goes to the caller.
  if (is_fresh(g->read, unix_now(), FALLBACK_MARGIN)) {
    util::log_line(fmt::format("ostrel: token refresh failed ({}) — launching with the cached token",
                               lib::fmt_command_error(*g->error)));
    co_return std::move(g->read);
  }
  co_return lib::fail(std::move(*g->error));
}

// Has no fallback, unlike play_account: when the account isn't fresh by PROFILE_FETCH_MARGIN, a
// failed refresh is the caller's error even if the old token has time left.
lib::Task<lib::Result<Account>> fresh_active_account(lib::AppState& state, settings::Settings settings) {
  auto active = co_await active_account();
  if (!active.ok()) co_return lib::fail(std::move(active).error());
  if (is_fresh(*active, unix_now(), PROFILE_FETCH_MARGIN)) co_return std::move(active).value();
  auto renewed = co_await refresh_account(state, std::move(settings), std::move(active).value());
  co_return renewed;
}

lib::Task<void> token_prewarm_pass(lib::AppState& state) {
  // No refresh is attempted while a game runs.
  if (state.running_games.any_running()) co_return;
  auto loaded = co_await lib::run_blocking([] { return settings::load(); });
  if (!loaded.ok()) co_return;
  co_await prewarm_active_account(state, std::move(loaded).value());
}

}  // namespace auth
