// `ostrel-ipc sign_in` and `ostrel-ipc get_accounts` against the back end's command bridge, with
// the fake services and the fake browser: the way an outside tester drives the sign-in.
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <cstdio>
#include <thread>

#include "bridge/bridge.hpp"
#include "flow_fixture.hpp"
#include "support/bridge.hpp"

namespace {

using namespace fakes::accounts;
using flow::Flow;
using flow::server;

support::ProgramRun ostrel_ipc(const std::string& args) { return support::run_program(std::string(OSTREL_IPC) + " " + args); }

TEST_F(Flow, OstrelIpcSignInThroughTheBridge) {
  support::use_runtime_dir();
  auto bridge = std::make_unique<support::ServedBridge>();
  ASSERT_TRUE(bridge->started());

  services->set_user({"5d1c0ffee5d1c0ffee5d1c0ffee5d1c0", "Dana"});
  support::ProgramRun signed_in = ostrel_ipc("sign_in");
  support::ProgramRun accounts = ostrel_ipc("get_accounts");
  bridge.reset();

  EXPECT_EQ(signed_in.status, 0) << signed_in.out;
  EXPECT_EQ(signed_in.out, R"({"id":"5d1c0ffee5d1c0ffee5d1c0ffee5d1c0","name":"Dana"})");
  EXPECT_EQ(accounts.status, 0) << accounts.out;
  EXPECT_EQ(accounts.out,
            R"({"accounts":[{"id":"5d1c0ffee5d1c0ffee5d1c0ffee5d1c0","name":"Dana"}],"active_id":"5d1c0ffee5d1c0ffee5d1c0ffee5d1c0"})");
  EXPECT_FALSE(holds_secret(signed_in.out + accounts.out));

  // The fake's log: the authorize query with PKCE S256 and a state, and the one code exchange
  // that passed the verifier check.
  auto authorize = server().requests(LOGIN_HOST, AUTHORIZE_PATH);
  ASSERT_EQ(authorize.size(), 1u);
  EXPECT_NE(authorize[0].query().find("&code_challenge_method=S256&"), std::string::npos);
  EXPECT_NE(authorize[0].query().find("&state=" + services->last_state().value_or("?") + "&"), std::string::npos);
  EXPECT_EQ(services->codes_redeemed(), 1u);
  EXPECT_TRUE(services->refusals().empty());
  auto stored = support::load();
  EXPECT_EQ(stored.active, "5d1c0ffee5d1c0ffee5d1c0ffee5d1c0");
}

}  // namespace
