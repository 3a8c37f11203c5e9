#include "gtk_session.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <gtk/gtk.h>

#include "support/wait.hpp"

namespace fs = std::filesystem;

namespace testing_x {

fs::path use_private_home(const std::string& name) {
  fs::path home = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(home, ec);
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  return home;
}

bool open_gtk_display(Xvfb& server, std::string* why) {
  if (!server.start(why)) return false;
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  if (gtk_init_check(nullptr, nullptr)) return true;
  *why = "GTK could not open the display";
  return false;
}

bool run_until(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + support::kEventCeiling;
  guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool ok = true;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ok = false;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(tick);
  return ok;
}

}  // namespace testing_x
