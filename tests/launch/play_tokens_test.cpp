// The token step of Play through the play command itself, against the fake account services: how
// much time the stored Minecraft token has left decides between launching with it, renewing it
// first, launching with it after a failed renewal (with a line on stderr), and refusing. The game
// here is a shell script that sleeps, so no JDK is needed; what token it got is read from its
// command line.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <future>
#include <thread>

#include "accounts.hpp"
#include "auth/auth.hpp"
#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "drop_fixture.hpp"
#include "fakes.hpp"
#include "http/client.hpp"
#include "launch/play.hpp"
#include "launch_helpers.hpp"
#include "play_calls.hpp"
#include "support/command_line.hpp"
#include "lib/command_table.hpp"
#include "platform/opener.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
constexpr const char* kRefused = "Microsoft wouldn't finish the sign-in — try again.";
constexpr const char* kFallbackLine = "launching with the cached token";

// The game: keeps its arguments on its command line and waits to be stopped.
constexpr const char* kSleepingGame = "#!/bin/sh\nwhile :; do sleep 1; done\n";

lib::AppState& state() { return launch_test::play_state(); }
using launch_test::call;

// The argument after "--accessToken" that a process was started with. The launcher passes the
// game's arguments in an argument file named on the command line ("@FILE", one argument a line
// in double quotes); the sleeping game never reads it, so it stays until the game ends.
std::string access_token_of(pid_t pid) {
  const std::vector<std::string> argv = support::command_line(pid);
  std::vector<std::string> args;
  for (const auto& a : argv) {
    if (a.empty() || a.front() != '@') {
      args.push_back(a);
      continue;
    }
    std::ifstream file(a.substr(1));
    for (std::string line; std::getline(file, line);)
      args.push_back(line.size() >= 2 && line.front() == '"' && line.back() == '"' ? line.substr(1, line.size() - 2) : line);
  }
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--accessToken") return args[i + 1];
  return {};
}

auth::Account stored() {
  auto s = auth::store::load();
  if (!s.ok()) return {};
  for (const auto& a : s->accounts)
    if (a.profile.id == kId) return a;
  return {};
}

void set_expiry(std::uint64_t at) {
  auto s = auth::store::load();
  ASSERT_TRUE(s.ok());
  for (auto& a : s->accounts)
    if (a.profile.id == kId) a.mc_token_expires_at = at;
  ASSERT_TRUE(auth::store::save(*s).ok());
}

class PlayTokens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fakes::versions::isolate_data_folder();
    auto& fake = fakes::shared();
    fake.reset();
    drop_fixture::Options options;
    options.java_program = kSleepingGame;
    options.extra_game_args = {"--accessToken", "${auth_access_token}"};
    served_ = new drop_fixture::ServedDrop(drop_fixture::serve_drop(fake, options));
    state().subsystem<launch::PlayCatalogue>().catalogue = &served_->catalogue;
    services_ = new fakes::accounts::Services(fake);
    services_->set_user({kId, "Alex"});
    state().subsystem<platform::Opener>().set_program(fakes::accounts::fake_browser_program());
  }

  // A fresh sign-in (so the stored refresh token is live), then the given time left.
  void sign_in_with(std::uint64_t seconds_left) {
    services_->set_token_delay(std::chrono::milliseconds(0));
    auto o = call("sign_in", "{}");
    ASSERT_TRUE(o.resolved) << o.body;
    set_expiry(auth::unix_now() + seconds_left);
  }

  // Stops a started game and waits for its end.
  void stop(pid_t pid, launch_test::Events& events) {
    auto exits = events.named("game://exit").size();
    ::kill(-pid, SIGKILL);
    events.wait_for_count("game://exit", exits + 1);
  }

  static drop_fixture::ServedDrop* served_;
  static fakes::accounts::Services* services_;
};

drop_fixture::ServedDrop* PlayTokens::served_ = nullptr;
fakes::accounts::Services* PlayTokens::services_ = nullptr;

TEST_F(PlayTokens, TimeLeftDecidesBetweenLaunchingRenewingAndRefusing) {
  enum class Then { cached, renewed, refused };
  struct Case {
    const char* what;
    std::uint64_t seconds_left;
    bool refresh_fails;
    Then then;
  };
  // The clock runs between the sign-in and Play's check — through the whole setup of the drop,
  // which the first case installs — so the cases above a limit keep a margin of an hour for a
  // loaded machine (no other limit lies within it; the exact second is the store test's); those at
  // a limit stay on their side however long it takes.
  constexpr std::uint64_t kSlack = 3'600;
  const Case cases[] = {
      {"just over 72,000 s left: launches with the stored token", 72'000 + kSlack, false, Then::cached},
      {"72,000 s left: renews first", 72'000, false, Then::renewed},
      {"a failed renewal with just over 300 s left: launches with the stored token", 300 + kSlack, true, Then::cached},
      {"a failed renewal with 300 s left: refuses", 300, true, Then::refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sign_in_with(c.seconds_left);
    if (c.refresh_fails) services_->revoke_refresh_tokens();
    const auth::Account before = stored();
    const auto refreshes = services_->refreshes();
    launch_test::Events events(state());

    ::testing::internal::CaptureStderr();
    auto started = call("play", R"({"dropId": "26.1"})");
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(log.find(before.mc_access_token), std::string::npos) << "no token on stderr";
    EXPECT_EQ(log.find(before.msa_refresh_token), std::string::npos) << "no token on stderr";
    EXPECT_EQ(log.find(kFallbackLine) != std::string::npos, c.refresh_fails && c.then == Then::cached) << log;
    if (c.then == Then::refused) {
      EXPECT_FALSE(started.resolved);
      EXPECT_NE(started.body.find(kRefused), std::string::npos) << started.body;
      EXPECT_EQ(stored().mc_access_token, before.mc_access_token);
      continue;
    }
    ASSERT_TRUE(started.resolved) << started.body;
    const pid_t pid = nlohmann::json::parse(started.body).get<pid_t>();
    const auth::Account after = stored();
    EXPECT_EQ(services_->refreshes(), refreshes + (c.then == Then::renewed ? 1 : 0));
    if (c.then == Then::renewed) {
      EXPECT_NE(after.mc_access_token, before.mc_access_token);
      EXPECT_GT(after.mc_token_expires_at, before.mc_token_expires_at);
      EXPECT_EQ(access_token_of(pid), after.mc_access_token);
    } else {
      EXPECT_EQ(after.mc_access_token, before.mc_access_token);
      EXPECT_EQ(access_token_of(pid), before.mc_access_token);
    }
    stop(pid, events);
  }
}

TEST_F(PlayTokens, TwoPlaysAtOnceSendOneRefresh) {
  sign_in_with(1'000);
  const auto refreshes = services_->refreshes();
  // A slow token endpoint, so the second Play reaches the token step while the first renews.
  services_->set_token_delay(std::chrono::milliseconds(300));
  launch_test::Events events(state());
  auto first = std::async(std::launch::async, [] { return call("play", R"({"dropId": "26.1"})"); });
  auto second = std::async(std::launch::async, [] { return call("play", R"({"dropId": "26.1"})"); });
  auto a = first.get();
  auto b = second.get();
  services_->set_token_delay(std::chrono::milliseconds(0));

  EXPECT_EQ(services_->refreshes(), refreshes + 1);
  const auth::Account after = stored();
  for (const auto* o : {&a, &b}) {
    ASSERT_TRUE(o->resolved) << o->body;
    const pid_t pid = nlohmann::json::parse(o->body).get<pid_t>();
    EXPECT_EQ(access_token_of(pid), after.mc_access_token);
    stop(pid, events);
  }
}

}  // namespace
