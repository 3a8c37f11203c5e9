// The cape commands driven from outside: `ostrel-ipc NAME '{…}'` against the command bridge, with
// the fake product service and session join behind it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "bridge/bridge.hpp"
#include "cape_fixture.hpp"
#include "test_state.hpp"

namespace {

using capetest::base64;
using capetest::CapeFlow;
using capetest::sheet;
using capetest::STEVE;

// A status of -1 means that the command couldn't be started or didn't exit normally, for example
// because of a signal.
struct IpcRun {
  int status = -1;
  std::string out;
};

IpcRun ostrel_ipc(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
  IpcRun r;
  // The arguments stand in single quotes for the shell, so they must not contain one; base64 text
  // doesn't. Error output is merged into the result, which puts it in the failure messages and
  // under the token check at the end.
  std::string command = std::string(OSTREL_IPC) + " " + name + " '" + args.dump() + "' 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int s = ::pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r;
}

TEST_F(CapeFlow, UploadShareStatusAndGalleryThroughTheBridge) {
  ::setenv("XDG_RUNTIME_DIR", (test_home::home() / "run").c_str(), 1);
  bridge::Options options;
  // The bridge works on the same state as the fixture, so commands from outside run as Steve
  // against the fake service.
  options.state = &fakes::test_state();
  bridge::Server bridge_server(options);
  ASSERT_TRUE(bridge_server.start());
  // The command line carries neither address nor token, so this file has to be written before the
  // first command runs.
  ASSERT_TRUE(bridge::write_bridge_file(bridge_server.url(), bridge_server.token()));
  std::thread loop([&] { bridge_server.run(); });

  // The order matters: the share needs the uploaded cape, and the gallery lists it once it is
  // shared.
  IpcRun uploaded = ostrel_ipc("cape_upload", {{"pngBase64", base64(sheet(128, 64))}});
  IpcRun shared = ostrel_ipc("cape_share", {{"public", true}});
  IpcRun status = ostrel_ipc("cape_status");
  IpcRun gallery = ostrel_ipc("cape_gallery", {{"offset", 0}, {"limit", 24}});
  IpcRun image = ostrel_ipc("cape_gallery_image", {{"uuid", STEVE}});
  // The loop ends before anything is checked: parsing bad output throws, and destroying a thread
  // that is still joinable would end the whole test program.
  bridge_server.stop();
  loop.join();

  EXPECT_EQ(uploaded.status, 0) << uploaded.out;
  EXPECT_EQ(uploaded.out, "null");
  EXPECT_EQ(shared.out, "true");
  EXPECT_EQ(nlohmann::json::parse(status.out), nlohmann::json({{"png", base64(sheet(128, 64))}, {"shared", true}}));
  nlohmann::json page = nlohmann::json::parse(gallery.out);
  EXPECT_EQ(page["total"], 1);
  EXPECT_EQ(page["capes"][0]["id"], STEVE);
  EXPECT_EQ(nlohmann::json::parse(image.out), "data:image/png;base64," + base64(sheet(128, 64)));
  for (const IpcRun* r : {&uploaded, &shared, &status, &gallery, &image}) {
    EXPECT_EQ(r->out.find("sess-"), std::string::npos);
    EXPECT_EQ(r->out.find("access-of-"), std::string::npos);
  }
}

}  // namespace
