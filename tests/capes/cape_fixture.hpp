// The fixture of the cape tests: an isolated home, the shared fake server with the fake product
// service and session join, one signed-in account (Steve, token "access-of-Steve") and commands
// called as the page calls them.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command.hpp"
#include "png_maker.hpp"
#include "product.hpp"
#include "test_home.hpp"

namespace capetest {

inline constexpr const char* STEVE = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

fakes::Server& server();
std::string base64(const std::string& bytes);
inline std::string sheet(std::uint32_t w = 64, std::uint32_t h = 32, std::uint32_t seed = 1) {
  return fakes::png::image(w, h, seed);
}

class CapeFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  lib::Outcome call(const std::string& name, const nlohmann::json& args = nlohmann::json::object());
  static nlohmann::json body(const lib::Outcome& o) { return nlohmann::json::parse(o.body); }
  // The requests that reached the product service or the join.
  std::size_t service_requests() const;

  std::unique_ptr<fakes::capes::Product> product;
};

}  // namespace capetest
