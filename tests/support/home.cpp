#include "support/home.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "paths/paths.hpp"

namespace fs = std::filesystem;

namespace support {

namespace {

struct HomeEnv : ::testing::Environment {
  fs::path dir;
  HomeEnv() {
    dir = fs::temp_directory_path() /
          ("ostrel-" + std::string(program_invocation_short_name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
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
