// What the tests that show windows share: a throw-away home for the toolkit and the web view,
// GTK on a private X server, and running the main loop until something holds.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "xvfb.hpp"

namespace testing_x {

// Points HOME, the XDG folders and XDG_RUNTIME_DIR into a fresh folder <tmp>/<name>-<pid>.
std::filesystem::path use_private_home(const std::string& name);

// Starts `server` and opens GTK on it (DISPLAY, GDK_BACKEND=x11); false with the reason else.
bool open_gtk_display(Xvfb& server, std::string* why);

// Runs the main loop until `done` holds; false when the tests' event ceiling passed first.
bool run_until(const std::function<bool()>& done);

}  // namespace testing_x
