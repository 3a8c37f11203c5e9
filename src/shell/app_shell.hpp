// The desktop application shell as start-up and the back end see it: one event loop on the main
// thread, labelled windows, and a way to run work on that thread. The web view behind it
// (WebKitGTK here) is the implementation's own.
#pragma once
#include <functional>
#include <string_view>

#include "shell/window.hpp"

namespace shell {

class AppShell {
 public:
  virtual ~AppShell() = default;
  // Creates the configured windows, calls `setup` once on the main thread as the event loop
  // starts, and runs the loop until the application ends. Returns the exit status.
  virtual int run(std::function<void()> setup) = 0;
  // The window with this label, or nullptr. Main thread only.
  virtual Window* window(std::string_view label) = 0;
  // Runs `fn` on the main thread, after what is already queued there. Any thread.
  virtual void post(std::function<void()> fn) = 0;
};

}  // namespace shell
