// Shared set-up of the Modrinth tests: a private data folder, the shared fake server with the
// test time scale (retry pauses and the resolution deadline run 100 times faster), and helpers.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "block_on.hpp"
#include "fake_modrinth.hpp"
#include "fakes.hpp"
#include "paths/paths.hpp"
#include "settings/file.hpp"

namespace modrinth_test {

inline constexpr double kTimeScale = 0.01;

// Once per process: the data folder under a fresh temporary folder and the fake server.
inline fakes::Server& env() {
  static fakes::Server* server = [] {
    char pattern[] = "/tmp/ostrel-modrinth-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) std::abort();
    static std::string made = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    ::setenv("XDG_DATA_HOME", dir, 1);
    ::setenv("HOME", dir, 1);
    return &fakes::shared(nlohmann::json{{"time_scale", kTimeScale}});
  }();
  return *server;
}

// Empties the data folder (settings.json, instances).
inline void clear_data() {
  std::error_code ec;
  std::filesystem::remove_all(paths::data_dir(), ec);
  std::filesystem::create_directories(paths::data_dir(), ec);
}

inline std::string sha(char c) { return std::string(128, c); }

}  // namespace modrinth_test
