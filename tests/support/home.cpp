#include "support/home.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "paths/paths.hpp"

namespace fs = std::filesystem;

namespace support {

namespace {

// What the exit handler needs, kept where nothing destroys it before the handler runs (the
// test framework deletes its environments at exit).
char made_dir[4096];
pid_t made_by = 0;

// At exit, and only in the process that made the home: a run that only lists the tests never
// tears the environment down, and a forked child that exits leaves the home to its parent.
void remove_at_exit() {
  if (::getpid() != made_by) return;
  std::error_code ec;
  fs::remove_all(made_dir, ec);
}

struct HomeEnv : ::testing::Environment {
  fs::path dir;
  HomeEnv() {
    made_by = ::getpid();
    dir = fs::temp_directory_path() /
          ("ostrel-" + std::string(program_invocation_short_name) + "-" + std::to_string(made_by));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    std::snprintf(made_dir, sizeof made_dir, "%s", dir.c_str());
    std::atexit(remove_at_exit);
  }
  void TearDown() override { fs::remove_all(dir); }
};
HomeEnv* env = static_cast<HomeEnv*>(::testing::AddGlobalTestEnvironment(new HomeEnv));

}  // namespace

const fs::path& home() { return env->dir; }

void clear_data() {
  std::error_code ec;
  fs::remove_all(paths::data_dir(), ec);
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace support
