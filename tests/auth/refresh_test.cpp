// Renewing stored accounts against the fake services: the refresh itself, the guarded refresh of
// the prewarm and Play, the 300-second check, and changes of the player during a slow refresh.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "test_state.hpp"
#include "auth/auth.hpp"
#include "block_on.hpp"
#include "flow_fixture.hpp"
#include "commands/app_state.hpp"
#include "settings/record.hpp"
#include "support/wait.hpp"

namespace {

using namespace fakes::accounts;
using namespace std::chrono_literals;
using flow::Flow;
using flow::server;

const std::string kAlex = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
const std::string kBea = "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b";

// Adds two signed-in players to the flow fixture and edits the stored records directly, so a test
// can bring a token near its expiry without waiting.
class Refresh : public Flow {
 protected:
  // Signs both in through the browser (Bea last, so active), then sets their expiry times.
  void sign_in_both(std::uint64_t alex_expires_at, std::uint64_t bea_expires_at) {
    ASSERT_TRUE(sign_in_as(kAlex, "Alex").resolved);
    ASSERT_TRUE(sign_in_as(kBea, "Bea").resolved);
    auto s = support::load();
    // Accounts are stored in sign-in order: index 0 is Alex and index 1 is Bea. Tests below rely
    // on these positions.
    s.accounts[0].mc_token_expires_at = alex_expires_at;
    s.accounts[1].mc_token_expires_at = bea_expires_at;
    support::save(s);
    // The sign-ins made token requests of their own; clearing the log lets token_requests() count
    // just what the test causes.
    server().clear_log();
  }
  void make_active(const std::string& id) {
    auto s = support::load();
    s.active = id;
    support::save(s);
  }
  // Reads the store anew on each call, so it sees what a refresh has just written. An unknown id
  // gives a default account, whose empty fields then fail the comparison.
  auth::Account stored(const std::string& id) {
    for (const auto& a : support::load().accounts)
      if (a.profile.id == id) return a;
    return {};
  }
  std::size_t token_requests() { return server().count(LOGIN_HOST, TOKEN_PATH); }
  // Waits until the fake has received n token requests; false when the ceiling passed first.
  bool wait_for_token_requests(std::size_t n) {
    return support::wait_until([&] { return token_requests() >= n; });
  }
  settings::Settings settings;
};

TEST_F(Refresh, RenewsTheRecordInPlaceAndKeepsTheActiveAccount) {
  std::uint64_t now = auth::unix_now();
  sign_in_both(now + 10, now + 100'000);
  make_active(kBea);
  auth::Account before = stored(kAlex);
  auto renewed = fakes::block_on(auth::refresh_account(fakes::test_state(), settings, before));
  ASSERT_TRUE(renewed.ok()) << renewed.error().message;
  auto s = support::load();
  EXPECT_EQ(s.active, kBea);  // a refresh never switches accounts
  EXPECT_EQ(s.accounts[0].profile.id, kAlex);
  // The caller gets the same record that was stored, so both hold the same new tokens.
  EXPECT_EQ(s.accounts[0], *renewed);
  EXPECT_NE(renewed->msa_refresh_token, before.msa_refresh_token);
  EXPECT_EQ(renewed->msa_refresh_token, services->last_refresh_token());
  // A refresh token works once. If the new one were not saved, the player would have to sign in
  // again.
  EXPECT_FALSE(services->refresh_token_valid(before.msa_refresh_token));
  // The new token lasts a day, 86,400 seconds. As `now` was read before the refresh, the sum is a
  // lower bound.
  EXPECT_GE(renewed->mc_token_expires_at, now + 86'400);

  // The form of a refresh: four pairs in order.
  auto token = server().requests(LOGIN_HOST, TOKEN_PATH);
  ASSERT_EQ(token.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [k, v] : parse_form(token[0].body)) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "scope", "grant_type", "refresh_token"}));
}

TEST_F(Refresh, ASignOutDuringASlowRefreshIsNotUndone) {
  std::uint64_t now = auth::unix_now();
  sign_in_both(now + 10, now + 100'000);
  services->hold_tokens();  // the refresh is under way until the sign-out is done
  // block_on occupies its thread until the refresh ends, so the refresh runs on a second one and
  // leaves this one free to sign out.
  auto pending = std::async(std::launch::async,
                            [&] { return fakes::block_on(auth::refresh_account(fakes::test_state(), settings, stored(kAlex))); });
  // Once the request has arrived, the refresh has already read Alex's account. Without this wait
  // the sign-out could come first and the overlap would not be tested.
  ASSERT_TRUE(wait_for_token_requests(1)) << "the refresh's token request";
  auto out = call("sign_out", R"({"id":")" + kAlex + R"("})");
  // Released before the next assertion: leaving the test early destroys the future, which waits
  // for the refresh, and that cannot finish while the tokens are held.
  services->release_tokens();
  ASSERT_TRUE(out.resolved) << out.body;
  auto renewed = pending.get();
  // The refresh got its tokens but found no account to put them in. Adding the record again would
  // have undone the sign-out.
  ASSERT_FALSE(renewed.ok());
  EXPECT_EQ(renewed.error().message, "Account store lost during refresh");
  auto s = support::load();
  ASSERT_EQ(s.accounts.size(), 1u);
  EXPECT_EQ(s.accounts[0].profile.id, kBea);
  EXPECT_EQ(s.active, kBea);
}

TEST_F(Refresh, ASwitchDuringASlowRefreshIsNotUndone) {
  std::uint64_t now = auth::unix_now();
  sign_in_both(now + 100'000, now + 10);  // Bea, the active one, is due
  services->hold_tokens();  // the refresh is under way until the switch is done
  auto pending = std::async(std::launch::async, [&] { return fakes::block_on(auth::play_account(fakes::test_state(), settings)); });
  ASSERT_TRUE(wait_for_token_requests(1)) << "the refresh's token request";
  auto switched = call("switch_account", R"({"id":")" + kAlex + R"("})");
  services->release_tokens();
  ASSERT_TRUE(switched.resolved) << switched.body;
  auto played = pending.get();
  ASSERT_TRUE(played.ok()) << played.error().message;
  // Play returns the account it began with, although Alex is the active one by now.
  EXPECT_EQ(played->profile.id, kBea);
  auto s = support::load();
  EXPECT_EQ(s.active, kAlex);
  EXPECT_EQ(stored(kBea), *played);  // the renewed tokens are kept all the same
}

TEST_F(Refresh, PrewarmAndPlayTogetherRunOneRefresh) {
  std::uint64_t now = auth::unix_now();
  sign_in_both(now + 100'000, now + 10);
  // The delay keeps the prewarm's request open long enough for Play to start beside it.
  services->set_token_delay(500ms);
  ::testing::internal::CaptureStderr();
  auto prewarm = std::async(std::launch::async,
                            [&] { fakes::block_on(auth::prewarm_active_account(fakes::test_state(), settings)); });
  ASSERT_TRUE(wait_for_token_requests(1)) << "the prewarm's token request";
  // Play finds a refresh under way, waits for it and takes its result. A second request would
  // present a refresh token that the first one has used up.
  auto played = fakes::block_on(auth::play_account(fakes::test_state(), settings));
  prewarm.get();
  // Read after both have ended, so the prewarm's line is in the captured text.
  std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(played.ok());
  EXPECT_EQ(services->refreshes(), 1u);
  EXPECT_EQ(token_requests(), 1u);
  EXPECT_EQ(played->msa_refresh_token, services->last_refresh_token());
  EXPECT_NE(log.find("ostrel: token prewarmed for Bea"), std::string::npos) << log;
  EXPECT_FALSE(holds_secret(log)) << log;
}

TEST_F(Refresh, PrewarmWritesNothingWhenThereIsNothingToDo) {
  ::testing::internal::CaptureStderr();
  fakes::block_on(auth::prewarm_active_account(fakes::test_state(), settings));  // nobody signed in
  std::uint64_t now = auth::unix_now();
  // The extra 60 seconds cover the time the two sign-ins take, so more than 72,001 seconds are
  // still left when the prewarm looks.
  sign_in_both(now + 72'001 + 60, now + 72'001 + 60);  // fresh for the margin
  fakes::block_on(auth::prewarm_active_account(fakes::test_state(), settings));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(token_requests(), 0u);
  // The success and the failure message both begin with this prefix, so its absence rules out
  // either.
  EXPECT_EQ(log.find("ostrel: token"), std::string::npos) << log;
}

TEST_F(Refresh, PrewarmFailureIsOneLine) {
  std::uint64_t now = auth::unix_now();
  sign_in_both(now + 100'000, now + 10);
  // The stored refresh token is now refused, so the renewal fails at its first request.
  services->revoke_refresh_tokens();
  ::testing::internal::CaptureStderr();
  fakes::block_on(auth::prewarm_active_account(fakes::test_state(), settings));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ostrel: token prewarm failed (Microsoft wouldn't finish the sign-in — try again.) — Play will refresh"),
            std::string::npos)
      << log;
  // The service's own error code goes on a separate line from the player's wording. The newline at
  // the end of the expected text shows that nothing follows the description.
  EXPECT_NE(log.find("ostrel auth: msa token — invalid_grant — AADSTS70000: The refresh token was already used or revoked.\n"),
            std::string::npos)
      << log;
}

TEST_F(Refresh, PlayFallsBackToACachedTokenOnlyWhileMoreThan300SecondsAreLeft) {
  std::uint64_t now = auth::unix_now();
  // 330 seconds are few enough that Play tries to refresh, yet leave 30 to spare above the limit
  // while the test runs.
  sign_in_both(now + 100'000, now + 330);
  services->revoke_refresh_tokens();
  ::testing::internal::CaptureStderr();
  auto cached = fakes::block_on(auth::play_account(fakes::test_state(), settings));
  std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(cached.ok());
  EXPECT_EQ(cached->profile.id, kBea);
  // The unchanged expiry shows that the old token came back, not a renewed one.
  EXPECT_EQ(cached->mc_token_expires_at, now + 330);
  EXPECT_NE(log.find("ostrel: token refresh failed (Microsoft wouldn't finish the sign-in — try again.) — launching with the cached token"),
            std::string::npos)
      << log;

  auto s = support::load();
  s.accounts[1].mc_token_expires_at = now + 300;  // the clock only moves on: 300 s or fewer left
  support::save(s);
  auto failed = fakes::block_on(auth::play_account(fakes::test_state(), settings));
  ASSERT_FALSE(failed.ok());
  // Without a usable cached token the refresh's own error reaches the caller.
  EXPECT_EQ(failed.error().message, "Microsoft wouldn't finish the sign-in — try again.");
}

TEST_F(Refresh, FreshActiveAccountRefreshesAt300Seconds) {
  std::uint64_t now = auth::unix_now();
  // 400 seconds left is above the limit, so the stored account comes back as it is and no request
  // is sent.
  sign_in_both(now + 100'000, now + 400);
  auto unchanged = fakes::block_on(auth::fresh_active_account(fakes::test_state(), settings));
  ASSERT_TRUE(unchanged.ok());
  EXPECT_EQ(unchanged->mc_token_expires_at, now + 400);
  EXPECT_EQ(token_requests(), 0u);

  auto s = support::load();
  // Exactly 300 seconds already counts as due, and time passing can only lower it.
  s.accounts[1].mc_token_expires_at = now + 300;
  support::save(s);
  auto renewed = fakes::block_on(auth::fresh_active_account(fakes::test_state(), settings));
  ASSERT_TRUE(renewed.ok());
  EXPECT_GE(renewed->mc_token_expires_at, now + 86'400);

  // No fallback here: a failed refresh is the answer.
  s = support::load();
  // The store was loaded again because the renewal saved a new refresh token; saving the older
  // copy would bring back the used one.
  s.accounts[1].mc_token_expires_at = now + 300;
  support::save(s);
  services->revoke_refresh_tokens();
  auto failed = fakes::block_on(auth::fresh_active_account(fakes::test_state(), settings));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind, lib::ErrorKind::auth);
}

TEST_F(Refresh, ThePrewarmPassSkipsWhileAGameRuns) {
  std::uint64_t now = auth::unix_now();
  sign_in_both(now + 100'000, now + 10);
  // Bea's token has 10 seconds left, so the registered game is what holds the refresh back.
  auto session = fakes::test_state().running_games.register_session("1.21.4");
  fakes::block_on(auth::token_prewarm_pass(fakes::test_state()));
  EXPECT_EQ(token_requests(), 0u);
  fakes::test_state().running_games.retire("1.21.4", session.session);
  // The same call now refreshes, with nothing changed but the retired session.
  fakes::block_on(auth::token_prewarm_pass(fakes::test_state()));
  EXPECT_EQ(token_requests(), 1u);
  EXPECT_GE(stored(kBea).mc_token_expires_at, now + 86'400);
}

}  // namespace
