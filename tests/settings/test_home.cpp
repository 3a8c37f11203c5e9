/*
 * Redirects HOME and XDG_DATA_HOME to a per-process temporary folder before the tests run and
 * removes it afterwards. The file helpers work on whole byte strings, while call() turns the
 * callback-style command handler into a blocking call, using the state last given to use_state or
 * the default one.
 */
#include "test_home.hpp"

#include "test_state.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include "lib/command_table.hpp"
#include "paths/paths.hpp"

namespace fs = std::filesystem;

namespace test_home {

namespace {

struct HomeEnv : ::testing::Environment {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ostrel-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
};
// Registered during static initialisation, before the tests start. GoogleTest owns the object;
// home() is an empty path until SetUp has run.
HomeEnv* env = static_cast<HomeEnv*>(::testing::AddGlobalTestEnvironment(new HomeEnv));

}  // namespace

const fs::path& home() { return env->dir; }

void clear_data() {
  std::error_code ec;
  fs::remove_all(paths::data_dir(), ec);
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string fixture(const std::string& name) { return read(fs::path(OSTREL_SETTINGS_FIXTURES) / name); }

namespace {
lib::AppState* current_state = nullptr;
}

void use_state(lib::AppState* state) { current_state = state; }

lib::Outcome call(const std::string& name, const std::string& args) {
  // Shared with the callback, because a promise cannot be copied and the answer may come from
  // another thread.
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  auto f = p->get_future();
  lib::Call c;
  c.name = name;
  c.args_json = args;
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(current_state ? *current_state : fakes::test_state(), std::move(c));
  return f.get();
}

}  // namespace test_home
