// The skin commands driven from outside: `ostrel-ipc NAME '{…}'` against the command bridge, with
// the fake vendor services behind it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "bridge/bridge.hpp"
#include "skin_fixture.hpp"
#include "test_state.hpp"

namespace {

using skintest::server;
using skintest::SkinFlow;

struct IpcRun {
  int status = -1;
  std::string out;
};

IpcRun ostrel_ipc(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
  IpcRun r;
  std::string quoted = "'" + args.dump() + "'";
  std::string command = std::string(OSTREL_IPC) + " " + name + " " + quoted + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int s = ::pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r;
}

class Ipc : public SkinFlow {
 protected:
  void SetUp() override {
    SkinFlow::SetUp();
    ::setenv("XDG_RUNTIME_DIR", (support::home() / "run").c_str(), 1);
    bridge::Options options;
    options.state = &fakes::test_state();
    bridge_ = std::make_unique<bridge::Server>(options);
    ASSERT_TRUE(bridge_->start());
    ASSERT_TRUE(bridge::write_bridge_file(bridge_->url(), bridge_->token()));
    loop_ = std::thread([this] { bridge_->run(); });
  }
  void TearDown() override {
    bridge_->stop();
    loop_.join();
    SkinFlow::TearDown();
  }
  std::unique_ptr<bridge::Server> bridge_;
  std::thread loop_;
};

TEST_F(Ipc, ImportListApplyCurrentSyncReset) {
  std::string px = fakes::png::pattern(64, 64, 11);
  std::string png = fakes::png::encode(64, 64, px);
  IpcRun imported = ostrel_ipc("skin_import", {{"name", "skin_my-cape.png"}, {"pngBase64", fakes::skins::base64(png)},
                                               {"variant", "slim"}});
  ASSERT_EQ(imported.status, 0) << imported.out;
  std::string file = nlohmann::json::parse(imported.out)["file"];

  IpcRun listed = ostrel_ipc("skins_list");
  ASSERT_EQ(listed.status, 0) << listed.out;
  nlohmann::json list = nlohmann::json::parse(listed.out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["name"], "my cape");

  IpcRun applied = ostrel_ipc("skin_apply", {{"file", file}});
  ASSERT_EQ(applied.status, 0) << applied.out;
  nlohmann::json current = nlohmann::json::parse(applied.out);
  EXPECT_EQ(current["variant"], "slim");
  EXPECT_EQ(current["worn_file"], file);
  EXPECT_EQ(vendor->last_upload().at(0).data, "slim");

  IpcRun now = ostrel_ipc("skin_current");
  ASSERT_EQ(now.status, 0) << now.out;
  EXPECT_EQ(nlohmann::json::parse(now.out)["worn_file"], file);

  // The worn skin is already in the library: found, not added.
  IpcRun synced = ostrel_ipc("skins_sync_account");
  ASSERT_EQ(synced.status, 0) << synced.out;
  EXPECT_EQ(nlohmann::json::parse(synced.out), nlohmann::json({{"added", 0}, {"found", 1}}));

  IpcRun reset = ostrel_ipc("skin_reset");
  ASSERT_EQ(reset.status, 0) << reset.out;
  EXPECT_TRUE(nlohmann::json::parse(reset.out)["variant"].is_null());

  // No token in anything the caller saw.
  for (const IpcRun* r : {&imported, &listed, &applied, &now, &synced, &reset})
    EXPECT_EQ(r->out.find("access-of-"), std::string::npos);
  // Nor in any file the launcher left (the account store is sealed).
  for (const auto& e : std::filesystem::recursive_directory_iterator(support::home()))
    if (e.is_regular_file()) EXPECT_EQ(support::read(e.path()).find("access-of-"), std::string::npos) << e.path();
  // The fake saw it where it belongs, as the bearer token.
  auto uploads = server().requests(fakes::skins::PROFILE_HOST, fakes::skins::UPLOAD_PATH);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].header("authorization"), "Bearer access-of-Steve");
}

TEST_F(Ipc, ErrorsComeBackAsTheirSentences) {
  IpcRun bad = ostrel_ipc("skin_apply", {{"file", "../x.png"}});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.out.find("Unknown skin."), std::string::npos) << bad.out;
}

}  // namespace
