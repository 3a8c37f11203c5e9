/*
 * Points HOME and XDG_DATA_HOME at a new folder named by process id before the first test, hands
 * out its path through home(), and deletes it after the last test.
 */
#include "home_env.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

struct HomeEnv : ::testing::Environment {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-instance-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
};
// googletest owns and deletes the environment; registering during static initialization puts SetUp
// ahead of the tests.
HomeEnv* env = static_cast<HomeEnv*>(::testing::AddGlobalTestEnvironment(new HomeEnv));

}  // namespace

const fs::path& testenv::home() { return env->dir; }
