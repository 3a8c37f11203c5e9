/*
 * Runs the command bridge in a process without a window and tells clients where it is.
 * run_headless starts the server first, because the port is known only once bound, then writes the
 * address and token to the bridge file and blocks in the server loop until a signal stops it. The
 * descriptor of that file stays open in a global, since its lock marks the launcher as alive.
 */
#include <cstdlib>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <asio/signal_set.hpp>
#include <fmt/format.h>

#include "bridge/bridge.hpp"
#include "util/json.hpp"
#include "core/user_error.hpp"

namespace bridge {

namespace fs = std::filesystem;

namespace {
int held_bridge_fd = -1;  // the open, locked bridge file of this process
}

bool write_bridge_file(const std::string& url, const std::string& token) {
  fs::path file = bridge_access::bridge_file_path();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  ::chmod(file.parent_path().c_str(), 0700);
  util::json::Json j = util::json::Json::object();
  j["url"] = url;
  j["token"] = token;
  j["pid"] = static_cast<std::int64_t>(::getpid());
  std::string text = util::json::dump_pretty(j) + "\n";
  // Created 0600 from the start, then renamed into place, so the token is never readable by others.
  // The lock is taken before the rename: the file is never visible unlocked while we live.
  fs::path tmp = file;
  tmp += ".tmp";
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // A short write counts as failure, so a truncated file is never renamed into place.
  ok = ok && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  // The earlier descriptor, from a previous call, is released only once the new locked file has
  // taken its place.
  if (held_bridge_fd >= 0) ::close(held_bridge_fd);
  held_bridge_fd = fd;
  return true;
}

// Deletes the file before closing the descriptor, so it is not left visible with a free lock while
// being removed.
void remove_bridge_file() {
  std::error_code ec;
  fs::remove(bridge_access::bridge_file_path(), ec);
  if (held_bridge_fd >= 0) ::close(held_bridge_fd);
  held_bridge_fd = -1;
}

// Window operations resolve with an empty reply so that a UI in a browser can call them without
// errors; unknown names are rejected.
void headless_shell_ops(const std::string& op, const std::string&, lib::Responder respond) {
  if (op == "app_version") return respond(lib::resolve_with(lib::Reply(util::json::Json(OSTREL_VERSION))));
  if (op == "is_maximized") return respond(lib::resolve_with(lib::Reply(util::json::Json(false))));
  if (op == "minimize" || op == "toggle_maximize" || op == "close" || op == "start_dragging" || op == "show" ||
      op == "set_focus")
    return respond(lib::resolve_with(lib::Reply()));
  respond(lib::reject_with_refusal(fmt::format("Command {} not found", op)));
}

int run_headless(Options options) {
  Server server(std::move(options));
  if (!server.start()) {
    util::log_line("ostrel: could not open the command bridge on 127.0.0.1");
    return 1;
  }
  // Not fatal: the address printed below still lets someone connect.
  if (!write_bridge_file(server.url(), server.token()))
    util::log_line(fmt::format("ostrel: could not write {}", bridge_access::bridge_file_path().string()));
  std::printf("Ostrel is running without a window. Open %s/?token=%s in a browser.\n", server.url().c_str(),
              server.token().c_str());
  std::fflush(stdout);

  // Signals get their own loop and thread because server.run() occupies this one.
  asio::io_context signals_io;
  asio::signal_set signals(signals_io, SIGINT, SIGTERM);
  signals.async_wait([&](const std::error_code&, int) { server.stop(); });
  std::thread signal_thread([&] { signals_io.run(); });
  server.run();
  // Lets the signal thread finish even if the server ended without a signal; otherwise the join
  // would wait for one.
  signals_io.stop();
  signal_thread.join();
  remove_bridge_file();
  return 0;
}

}  // namespace bridge
