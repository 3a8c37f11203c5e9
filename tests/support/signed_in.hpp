// A fixture for the flows that need a signed-in player: the program's shared fake server (timers
// unscaled: the skin-history time-out must outlast the fake's answer on a loaded machine, and
// these flows wait on no long timer), the application-wide client on the test state, one stored and active
// account (Steve, token "access-of-Steve") and commands called with JSON arguments. For programs
// that link ostrel_lib, ostrel_auth and the fakes.
#pragma once
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fakes.hpp"
#include "http/client.hpp"
#include "support/accounts.hpp"
#include "support/call.hpp"
#include "support/home.hpp"

namespace support {

inline constexpr const char* STEVE = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

inline fakes::Server& flow_server() { return fakes::shared(); }

class SignedInFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    flow_server();
    if (!fakes::test_state().http_client) fakes::test_state().http_client = http::build_client();
  }
  // An empty data folder, a server without routes or recorded requests, Steve signed in.
  void SetUp() override {
    clear_data();
    flow_server().reset();
    auth::store::OnDisk store;
    store.accounts.push_back(account(STEVE, "Steve"));
    store.active = STEVE;
    support::save(store);
  }
  // The routes point into the fixture's fake services: drop them before the services go.
  void TearDown() override { flow_server().clear_routes(); }

  lib::Outcome call(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
    return support::call(name, args.dump());
  }
  static nlohmann::json body(const lib::Outcome& o) { return nlohmann::json::parse(o.body); }
};

}  // namespace support
