// The command bridge of a test program and `ostrel-ipc` run against it (for programs that link
// ostrel_bridge).
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bridge/bridge.hpp"
#include "support/home.hpp"
#include "test_state.hpp"

namespace support {

// Points XDG_RUNTIME_DIR (where bridge.json is announced) at the program home's "run" folder,
// made owner-only; the folder.
inline std::filesystem::path use_runtime_dir() {
  std::filesystem::path run = home() / "run";
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  return run;
}

// A bridge that serves the test state (unless the options name another) on a thread of its own
// while it lives, announced in bridge.json.
class ServedBridge {
 public:
  explicit ServedBridge(bridge::Options options = {}) : server_(with_state(std::move(options))) {
    started_ = server_.start() && bridge::write_bridge_file(server_.url(), server_.token());
    if (started_) loop_ = std::thread([this] { server_.run(); });
  }
  ~ServedBridge() {
    if (loop_.joinable()) {
      server_.stop();
      loop_.join();
    }
  }
  ServedBridge(const ServedBridge&) = delete;
  ServedBridge& operator=(const ServedBridge&) = delete;

  // Whether it listens and bridge.json was written.
  bool started() const { return started_; }
  bridge::Server& server() { return server_; }

 private:
  static bridge::Options with_state(bridge::Options o) {
    if (!o.state) o.state = &fakes::test_state();
    return o;
  }
  bridge::Server server_;
  bool started_ = false;
  std::thread loop_;
};

// What a program run through the shell left: its exit status (-1 when it did not exit) and its
// standard output without the trailing line ends.
struct ProgramRun {
  int status = -1;
  std::string out;
};

inline ProgramRun run_program(const std::string& command_line) {
  ProgramRun r;
  FILE* p = ::popen(command_line.c_str(), "r");
  if (!p) return r;
  char buf[65536];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int s = ::pclose(p);
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r;
}

}  // namespace support
