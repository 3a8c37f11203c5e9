// A window of the application shell, as the command bridge and the second-launch hand-over use
// it. Every call is made on the main (event loop) thread.
#pragma once
#include <string_view>

namespace shell {

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string_view label() const = 0;
  virtual void minimize() = 0;
  virtual void toggle_maximize() = 0;
  virtual void close() = 0;
  virtual bool is_maximized() const = 0;
  // Starts moving the window with the pointer button that is held down on the page.
  virtual void start_dragging() = 0;
  // Brings the window back from the minimised state, then gives it the keyboard focus.
  virtual void restore_and_focus() = 0;
};

}  // namespace shell
