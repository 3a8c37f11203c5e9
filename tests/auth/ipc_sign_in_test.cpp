// `ostrel-ipc sign_in` and `ostrel-ipc get_accounts` against the back end's command bridge, with
// the fake services and the fake browser: the way an outside tester drives the sign-in.
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <cstdio>
#include <thread>

#include "bridge/bridge.hpp"
#include "flow_fixture.hpp"

namespace {

using namespace fakes::accounts;
using flow::Flow;
using flow::server;

struct IpcRun {
  int status = -1;
  std::string out;
};

IpcRun ostrel_ipc(const std::string& args) {
  IpcRun r;
  std::string command = std::string(OSTREL_IPC) + " " + args;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int s = ::pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r;
}

TEST_F(Flow, OstrelIpcSignInThroughTheBridge) {
  ::setenv("XDG_RUNTIME_DIR", (support::home() / "run").c_str(), 1);
  bridge::Options options;
  options.state = &fakes::test_state();
  bridge::Server bridge_server(options);
  ASSERT_TRUE(bridge_server.start());
  ASSERT_TRUE(bridge::write_bridge_file(bridge_server.url(), bridge_server.token()));
  std::thread loop([&] { bridge_server.run(); });

  services->set_user({"5d1c0ffee5d1c0ffee5d1c0ffee5d1c0", "Dana"});
  IpcRun signed_in = ostrel_ipc("sign_in");
  IpcRun accounts = ostrel_ipc("get_accounts");
  bridge_server.stop();
  loop.join();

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
