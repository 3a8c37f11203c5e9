// The built-in application configuration: who the application is, its one window, where the UI
// comes from, the update settings. Fixed when the executable is built; only read afterwards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace shell {

struct WindowConfig {
  std::string label = "main";
  std::string page = "index.html";  // of the embedded UI
  std::string title = "Ostrel";
  int width = 1200, height = 760;          // logical pixels, centred on the screen
  int min_width = 980, min_height = 640;   // no maximum
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = false;  // the page draws its own title bar
  bool shadow = true;
  bool transparent = false;
  std::uint8_t background[4] = {7, 7, 7, 255};  // "#070707", as the page's body
  bool visible = true, focus = true;
  bool fullscreen = false, maximized = false;
  bool file_drop = true;  // files dragged onto the window are reported to the page
  bool incognito = false;  // the web view keeps its profile (local storage survives a restart)
  bool zoom_hotkeys = false;
  bool javascript = true;
};

struct Config {
  std::string product_name = "Ostrel";
  std::string version;     // the application's semantic version
  std::string identifier;  // names the web view's per-user profile folders
  WindowConfig window;
  std::string dev_url = "http://localhost:1420";  // where a development build loads the UI
  std::string frontend_dist = "../build";          // embedded into the executable
  util::json::Json plugins = util::json::Json::object();  // "updater": endpoints, pubkey, windows.installMode
};

// Hosts the opener may open pages on (scope of the opener's open_url).
inline constexpr std::string_view website_host = "ostrel.dev";
inline constexpr std::string_view modrinth_website_host = "modrinth.com";
inline constexpr std::string_view webstore_host = "store.ostrel.dev";

// The one configuration of this executable.
Config built_in_config();

// The application's own origin for the embedded UI, and the command bridge's scheme.
inline constexpr std::string_view local_origin = "ostrel://localhost";
inline constexpr std::string_view ui_scheme = "ostrel";
inline constexpr std::string_view ipc_scheme = "ipc";

}  // namespace shell
