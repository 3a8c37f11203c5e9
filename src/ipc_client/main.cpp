// ostrel-ipc NAME ['JSON-ARGS']  calls one command of the running launcher through its bridge.
// ostrel-ipc --events            prints every event as one JSON line.
// Exit: 0 resolved, 1 rejected (the rejection printed as JSON), 2 bridge unreachable.
#include <cstdio>
#include <string>

#include "ipc_client/client.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ostrel-ipc NAME ['JSON-ARGS'] | ostrel-ipc --events\n");
    return 2;
  }
  auto info = ipc_client::read_bridge_info();
  if (!info) {
    std::fprintf(stderr, "ostrel-ipc: no running launcher bridge found (start `ostrel --headless`)\n");
    return 2;
  }
  std::string first = argv[1];
  if (first == "--events") {
    bool ok = ipc_client::follow_events(*info, [](const std::string& line) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      return true;
    });
    if (!ok) {
      std::fprintf(stderr, "ostrel-ipc: the launcher's bridge could not be reached\n");
      return 2;
    }
    return 0;
  }
  auto r = ipc_client::call(*info, first, argc == 3 ? argv[2] : "{}");
  if (r.status == ipc_client::CallResult::unreachable) {
    std::fprintf(stderr, "ostrel-ipc: %s\n", r.body.c_str());
    return 2;
  }
  std::fwrite(r.body.data(), 1, r.body.size(), stdout);
  std::fputc('\n', stdout);
  return r.status == ipc_client::CallResult::resolved ? 0 : 1;
}
