// Points the data folder at a fresh temporary folder before anything asks for it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "paths/paths.hpp"

namespace testing_data_home {

inline const std::filesystem::path& data_dir() {
  static const std::filesystem::path dir = [] {
    std::string base = (std::filesystem::temp_directory_path() / "ostrel-analytics-XXXXXX").string();
    if (!::mkdtemp(base.data())) std::abort();
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    static std::string home = base;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(home, ec);
    });
    return paths::data_dir();
  }();
  return dir;
}

}  // namespace testing_data_home
