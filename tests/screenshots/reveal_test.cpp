// Revealing a screenshot on a private session bus: the file manager's ShowItems gets the file's
// URL; with no file manager on the bus the opener is asked to open the folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "child.hpp"
#include "platform/opener.hpp"
#include "platform/reveal.hpp"
#include "shots_fixture.hpp"
#include "support/wait.hpp"

namespace fs = std::filesystem;

namespace {

// Polls a file until it holds a whole first line.
std::string first_line(const fs::path& p) {
  std::string text;
  if (!support::wait_until([&] { return (text = shots::read(p)).find('\n') != std::string::npos; }, support::kEventCeiling,
                           std::chrono::milliseconds(20)))
    return {};
  return text.substr(0, text.find('\n'));
}

TEST(Reveal, TheFileManagerOnTheBusShowsTheFileElseTheOpenerItsFolder) {
  shots::reset();
  fs::path dir = shots::shots_dir("26.1");
  fs::path file = dir / "with space & 'quote'.png";
  shots::write(file, "x");
  fs::path opened = shots::home() / "opened.txt";
  fs::path script = shots::home() / "opener.sh";
  shots::write(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened.string() + "'\n");
  fs::permissions(script, fs::perms::owner_all);
  platform::Opener opener;
  opener.set_program(script.string());

  fs::path address = shots::home() / "bus.txt";
  test_procs::Child bus({.argv = {"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                         .stdout_path = address.string()});
  std::string bus_address = first_line(address);
  ASSERT_FALSE(bus_address.empty());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address.c_str(), 1);

  // Nobody owns the name yet: the opener shows the folder.
  ASSERT_TRUE(util::reveal_in_explorer(opener, file).ok());
  EXPECT_EQ(shots::read(opened), dir.string() + "\n");

  fs::path calls = shots::home() / "calls.txt", ready = shots::home() / "ready.txt";
  test_procs::Child manager({.argv = {FAKE_FILE_MANAGER, calls.string()}, .stdout_path = ready.string()});
  ASSERT_EQ(first_line(ready), "ready");
  ASSERT_TRUE(util::reveal_in_explorer(opener, file).ok());
  EXPECT_EQ(shots::read(calls), util::file_url(file) + "\nstartup=\n");
  EXPECT_NE(util::file_url(file).find("with%20space%20%26%20%27quote%27.png"), std::string::npos);
  EXPECT_EQ(shots::read(opened), dir.string() + "\n");  // not asked again

  auto gone = util::reveal_in_explorer(opener, dir / "gone.png");
  EXPECT_EQ(gone.ok() ? "" : gone.error().message, "path doesn't exist");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
