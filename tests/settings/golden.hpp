// The golden settings files of tests/fixtures/settings.
#pragma once
#include <filesystem>
#include <string>

#include "support/home.hpp"

namespace settings_test {

inline std::string fixture(const std::string& name) {
  return support::read(std::filesystem::path(OSTREL_SETTINGS_FIXTURES) / name);
}

}  // namespace settings_test
