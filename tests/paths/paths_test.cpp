/*
 * Checks where the data folder, the instance folders and the per-account game folders resolve to,
 * and runs the start-up move in a child process. The tests share the process environment: the
 * first one expects XDG_DATA_HOME to name the data folder under support::home() on entry, changes
 * it twice and sets it back, because the later ones compare against that same place.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "paths/paths.hpp"
#include "paths/rebrand.hpp"
#include "support/home.hpp"

namespace fs = std::filesystem;

TEST(Folders, FollowXdgDataHomeThenHome) {
  ASSERT_EQ(paths::roaming_folder(), support::home() / "data");
  EXPECT_EQ(paths::local_folder(), support::home() / "data");
  // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(paths::roaming_folder(), support::home() / ".local" / "share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(paths::roaming_folder(), support::home() / ".local" / "share");
  // Without this the tests below would resolve to .local/share instead of the data folder they
  // compare with.
  setenv("XDG_DATA_HOME", (support::home() / "data").c_str(), 1);
}

TEST(Folders, DataFolderAndInstancePaths) {
  EXPECT_EQ(paths::data_dir(), support::home() / "data" / "ostrel");
  EXPECT_EQ(paths::instances_dir(), paths::data_dir() / "instances");
  EXPECT_EQ(paths::account_dir_path("26.1"), paths::data_dir() / "instances" / "26.1" / "accounts");
}

TEST(Folders, AccountGameDirFallsBackToTheInstance) {
  fs::path instance = paths::instances_dir() / "26.1";
  fs::path accounts = instance / "accounts";
  fs::create_directories(accounts / "has-folder");
  std::ofstream(accounts / "plain-file") << "x";
  fs::create_directories(support::home() / "elsewhere");
  fs::create_directory_symlink(support::home() / "elsewhere", accounts / "linked");
  // The target "gone" is never created, so the entry exists as a link but leads to no folder, and
  // the instance folder is expected. For "linked" the expected path is the link itself, not its
  // target.
  fs::create_directory_symlink(support::home() / "gone", accounts / "dangling");

  struct Case {
    std::optional<std::string_view> account;
    fs::path expected;
  } cases[] = {
      {std::nullopt, instance},
      {"has-folder", accounts / "has-folder"},
      {"missing", instance},
      {"plain-file", instance},
      {"linked", accounts / "linked"},
      {"dangling", instance},
  };
  for (const auto& c : cases)
    EXPECT_EQ(paths::account_game_dir("26.1", c.account), c.expected) << (c.account ? *c.account : "(none)");
  fs::remove_all(paths::data_dir());
}

// The whole start-up move runs before the data folder is first used; a fresh process shows it.
TEST(StartupMove, FormerFolderBecomesTheDataFolder) {
  // The threadsafe style runs the test binary again for the child instead of only forking, so a
  // data folder already resolved by earlier tests is not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fs::path roaming = support::home() / "startup";
        fs::create_directories(roaming / "brunde");
        std::ofstream(roaming / "brunde" / "settings.json") << "{}";
        fs::create_directories(roaming / std::string(paths::former_app_identifier) / "Local Storage");
        setenv("XDG_DATA_HOME", roaming.c_str(), 1);
        paths::run_rebrand_moves();
        bool ok = paths::data_dir() == roaming / "ostrel" && fs::exists(roaming / "ostrel" / "settings.json") &&
                  !fs::exists(roaming / "brunde") &&
                  fs::exists(roaming / std::string(paths::app_identifier) / "Local Storage") &&
                  !fs::exists(roaming / std::string(paths::former_app_identifier));
        fs::remove_all(support::home());  // the child ends here, without the environment's tear-down
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "rebrand: moved .*/startup/brunde → .*/startup/ostrel");
}
