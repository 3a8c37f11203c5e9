// The command bridge between a page and the back end, independent of the web view: one request
// names a command by its path (ipc://localhost/<command>, ipc://localhost/__shell/<op>), carries
// the JSON arguments as its body and is answered with one lib::Outcome.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command.hpp"
#include "shell/acl.hpp"
#include "shell/window.hpp"
#include "core/runtime.hpp"

namespace shell {

struct IpcRequest {
  std::string path;  // the URI's path: "/get_settings", "/__shell/minimize", "/plugin%3Awindow%7Cclose"
  std::string body;  // JSON arguments, or raw bytes
  bool bytes_body = false;
  Caller caller;
};

// Where application commands go (lib::invoke_handler in the launcher).
using CommandHandler = std::function<void(lib::Call)>;
// Opens a URL in the system's browser; blocking, run off the main thread.
using UrlOpener = std::function<lib::Status(const std::string& url)>;

class IpcRouter {
 public:
  // The opener runs on `runtime`'s blocking pool.
  IpcRouter(const Acl& acl, std::string version, CommandHandler commands, UrlOpener opener, lib::Runtime* runtime);

  // Checks the caller against the permission table and runs the command. `respond` is called
  // exactly once, possibly later and on another thread. `window` is the calling window, or
  // nullptr in a process without windows (window operations then change nothing).
  void handle(const IpcRequest& request, Window* window, lib::Responder respond) const;

  // The command key a request path names: the application command's name, or the shell's key
  // "plugin:<area>|<name>" ("__shell/minimize" is "plugin:window|minimize"). Nothing when the
  // path names no command.
  static std::optional<std::string> command_key(std::string_view path);

 private:
  void run_shell_command(const std::string& key, const IpcRequest& request, Window* window,
                         lib::Responder respond) const;
  const Acl& acl_;
  std::string version_;
  CommandHandler commands_;
  UrlOpener opener_;
  lib::Runtime* runtime_;
};

}  // namespace shell
