// The skin commands driven from outside: `ostrel-ipc NAME '{…}'` against the command bridge, with
// the fake vendor services behind it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "bridge/bridge.hpp"
#include "skin_fixture.hpp"
#include "support/bridge.hpp"
#include "test_state.hpp"

namespace {

using skintest::server;
using skintest::SkinFlow;

support::ProgramRun ostrel_ipc(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
  std::string quoted = "'" + args.dump() + "'";
  return support::run_program(std::string(OSTREL_IPC) + " " + name + " " + quoted + " 2>&1");
}

class Ipc : public SkinFlow {
 protected:
  void SetUp() override {
    SkinFlow::SetUp();
    support::use_runtime_dir();
    bridge_ = std::make_unique<support::ServedBridge>();
    ASSERT_TRUE(bridge_->started());
  }
  void TearDown() override {
    bridge_.reset();
    SkinFlow::TearDown();
  }
  std::unique_ptr<support::ServedBridge> bridge_;
};

TEST_F(Ipc, ImportListApplyCurrentSyncReset) {
  std::string px = fakes::png::pattern(64, 64, 11);
  std::string png = fakes::png::encode(64, 64, px);
  support::ProgramRun imported = ostrel_ipc("skin_import", {{"name", "skin_my-cape.png"}, {"pngBase64", fakes::skins::base64(png)},
                                               {"variant", "slim"}});
  ASSERT_EQ(imported.status, 0) << imported.out;
  std::string file = nlohmann::json::parse(imported.out)["file"];

  support::ProgramRun listed = ostrel_ipc("skins_list");
  ASSERT_EQ(listed.status, 0) << listed.out;
  nlohmann::json list = nlohmann::json::parse(listed.out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["name"], "my cape");

  support::ProgramRun applied = ostrel_ipc("skin_apply", {{"file", file}});
  ASSERT_EQ(applied.status, 0) << applied.out;
  nlohmann::json current = nlohmann::json::parse(applied.out);
  EXPECT_EQ(current["variant"], "slim");
  EXPECT_EQ(current["worn_file"], file);
  EXPECT_EQ(vendor->last_upload().at(0).data, "slim");

  support::ProgramRun now = ostrel_ipc("skin_current");
  ASSERT_EQ(now.status, 0) << now.out;
  EXPECT_EQ(nlohmann::json::parse(now.out)["worn_file"], file);

  // The worn skin is already in the library: found, not added.
  support::ProgramRun synced = ostrel_ipc("skins_sync_account");
  ASSERT_EQ(synced.status, 0) << synced.out;
  EXPECT_EQ(nlohmann::json::parse(synced.out), nlohmann::json({{"added", 0}, {"found", 1}}));

  support::ProgramRun reset = ostrel_ipc("skin_reset");
  ASSERT_EQ(reset.status, 0) << reset.out;
  EXPECT_TRUE(nlohmann::json::parse(reset.out)["variant"].is_null());

  // No token in anything the caller saw.
  for (const support::ProgramRun* r : {&imported, &listed, &applied, &now, &synced, &reset})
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
  support::ProgramRun bad = ostrel_ipc("skin_apply", {{"file", "../x.png"}});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.out.find("Unknown skin."), std::string::npos) << bad.out;
}

}  // namespace
