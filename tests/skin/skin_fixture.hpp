// The fixture of the skin tests: an isolated home, the shared fake server with the fake vendor
// services, one signed-in account (Steve, token "access-of-Steve") and commands called as the
// page calls them.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command.hpp"
#include "png_maker.hpp"
#include "test_home.hpp"
#include "vendor.hpp"

namespace skintest {

inline constexpr const char* STEVE = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

fakes::Server& server();

class SkinFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  lib::Outcome call(const std::string& name, const nlohmann::json& args = nlohmann::json::object());
  static nlohmann::json body(const lib::Outcome& o) { return nlohmann::json::parse(o.body); }
  // Imports a PNG through skin_import; the reply's file.
  std::string import(const std::string& png, const std::string& name = "x", const std::string& variant = "classic");
  std::filesystem::path library() const;

  std::unique_ptr<fakes::skins::Vendor> vendor;
};

}  // namespace skintest
