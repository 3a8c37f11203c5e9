// The headless command bridge: the back end's commands and events over HTTP on 127.0.0.1,
// guarded by a random per-run token. Browser tests and outside testers drive the real back end
// through it; calls go through the same dispatcher as the window's.
//
//   POST /ipc/<command>      body: JSON arguments; header x-ostrel-token
//        200 -> resolved (application/json, or raw bytes as application/octet-stream)
//        422 -> rejected (JSON: the error object, or the shell's refusal string)
//   POST /__shell/<op>       the shell's own operations (window, app version, opener)
//   GET  /events?token=...   Server-Sent Events, each `data: {"event": name, "payload": ...}`
//   GET  /challenge?nonce=N  the server's proof that it knows the token (bridge_access/access.hpp)
//   GET  anything else       the embedded web UI (no token needed: the files hold no secrets)
// Every request must name this server in Host; a request with an Origin must come from it.
// Host, Origin, token and body size are checked on the head, before any of the body is read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/guard.hpp"
#include "bridge_access/access.hpp"
#include "commands/command.hpp"

namespace lib {
struct AppState;
}

namespace bridge {

struct Asset {
  int status = 200;
  std::string body;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. Content-Encoding, Content-Security-Policy
};

struct Options {
  lib::AppState* state = nullptr;  // where calls go and events come from; outlives the server
  std::uint16_t port = 0;  // 0: any free port
  // Serves the UI: the request path (with query) and this server's origin ("http://127.0.0.1:PORT").
  std::function<std::optional<Asset>(std::string_view path, std::string_view origin)> assets;
  // The shell's operations; the default answers app_version and treats window operations as no-ops.
  std::function<void(const std::string& op, const std::string& args_json, lib::Responder respond)> shell_ops;
  Limits limits;
};

class Server {
 public:
  explicit Server(Options options);
  ~Server();
  // Binds 127.0.0.1; false when no port could be bound.
  bool start();
  // Runs the server's loop on the calling thread (the main loop in headless mode) until stop().
  void run();
  void stop();
  std::uint16_t port() const;
  const std::string& token() const;
  std::string url() const;  // "http://127.0.0.1:PORT"
  // The most request bytes (heads and bodies) held at once by all connections since start.
  std::size_t peak_bytes_held() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes {"url", "token", "pid"} to bridge_access::bridge_file_path() with mode 0600 and holds an exclusive lock on it for as long as
// the process lives (or until remove_bridge_file): a file whose lock is free was left by a
// launcher that is gone.
bool write_bridge_file(const std::string& url, const std::string& token);
void remove_bridge_file();

// The default shell operations of a process without a window.
void headless_shell_ops(const std::string& op, const std::string& args_json, lib::Responder respond);

// Runs the back end without a window: serves the bridge, announces it, prints the address to
// open, and returns the exit code when stopped by SIGINT or SIGTERM.
int run_headless(Options options);

}  // namespace bridge
