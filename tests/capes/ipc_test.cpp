// The cape commands driven from outside: `ostrel-ipc NAME '{…}'` against the command bridge, with
// the fake product service and session join behind it.
#include <gtest/gtest.h>

#include "cape_fixture.hpp"
#include "support/bridge.hpp"

namespace {

using capetest::base64;
using capetest::CapeFlow;
using capetest::sheet;
using capetest::STEVE;

support::ProgramRun ostrel_ipc(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
  return support::run_program(std::string(OSTREL_IPC) + " " + name + " '" + args.dump() + "' 2>&1");
}

TEST_F(CapeFlow, UploadShareStatusAndGalleryThroughTheBridge) {
  support::use_runtime_dir();
  auto bridge_server = std::make_unique<support::ServedBridge>();
  ASSERT_TRUE(bridge_server->started());

  support::ProgramRun uploaded = ostrel_ipc("cape_upload", {{"pngBase64", base64(sheet(128, 64))}});
  support::ProgramRun shared = ostrel_ipc("cape_share", {{"public", true}});
  support::ProgramRun status = ostrel_ipc("cape_status");
  support::ProgramRun gallery = ostrel_ipc("cape_gallery", {{"offset", 0}, {"limit", 24}});
  support::ProgramRun image = ostrel_ipc("cape_gallery_image", {{"uuid", STEVE}});
  bridge_server.reset();

  EXPECT_EQ(uploaded.status, 0) << uploaded.out;
  EXPECT_EQ(uploaded.out, "null");
  EXPECT_EQ(shared.out, "true");
  EXPECT_EQ(nlohmann::json::parse(status.out), nlohmann::json({{"png", base64(sheet(128, 64))}, {"shared", true}}));
  nlohmann::json page = nlohmann::json::parse(gallery.out);
  EXPECT_EQ(page["total"], 1);
  EXPECT_EQ(page["capes"][0]["id"], STEVE);
  EXPECT_EQ(nlohmann::json::parse(image.out), "data:image/png;base64," + base64(sheet(128, 64)));
  for (const support::ProgramRun* r : {&uploaded, &shared, &status, &gallery, &image}) {
    EXPECT_EQ(r->out.find("sess-"), std::string::npos);
    EXPECT_EQ(r->out.find("access-of-"), std::string::npos);
  }
}

}  // namespace
