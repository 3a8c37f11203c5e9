#include <gtest/gtest.h>

#include "commands/app_state.hpp"
#include "launch/game.hpp"

TEST(RunningGames, StopAndRetireRules) {
  auto presence = std::make_shared<lib::PresenceChannel>();
  lib::RunningGames games(presence);
  EXPECT_FALSE(launch::signal_stop(games, "26.1"));

  auto a = games.register_session("26.1");
  auto b = games.register_session("26.1");
  EXPECT_LT(a.session, b.session);
  // Retiring the first leaves the drop running.
  games.retire("26.1", a.session);
  EXPECT_TRUE(games.is_running("26.1"));
  EXPECT_FALSE(presence->recv_for(std::chrono::milliseconds(0)).has_value());
  // One stop signals what is left and removes the entry at once.
  EXPECT_TRUE(launch::signal_stop(games, "26.1"));
  EXPECT_TRUE(b.stop->fired());
  EXPECT_FALSE(games.any_running());
  EXPECT_FALSE(launch::signal_stop(games, "26.1"));
  // The watcher still retires later and, finding the map empty, reports idle.
  games.retire("26.1", b.session);
  EXPECT_EQ(presence->recv_for(std::chrono::milliseconds(0)), std::optional<std::uint8_t>(2));
}
