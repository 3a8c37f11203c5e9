// The HUD layouts of Lunar Client and LabyMod 4: finding the layout file, reading its widgets
// and mapping them onto the in-game mod's HUD modules and their screen anchors. Reads only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace import {

namespace fs = std::filesystem;

enum class LayoutClient : std::uint8_t { lunar, labymod };

// "lunar" / "labymod", and "Lunar Client" / "LabyMod 4".
std::string_view client_text(LayoutClient c);
std::string_view client_label(LayoutClient c);

// The nine anchors, in placement order.
enum class HudAnchor : std::uint8_t { top_left, top, top_right, left, center, right, bottom_left, bottom, bottom_right };
// The anchor's name in features.json ("top-left", …).
std::string_view anchor_name(HudAnchor a);
std::optional<HudAnchor> lunar_anchor(std::string_view position);
std::optional<HudAnchor> labymod_anchor(std::string_view area);

struct ClientWidget {
  std::string id;
  float order = 0;
  std::optional<bool> enabled;
  std::optional<HudAnchor> anchor;
};

struct HudModuleInfo {
  std::string_view id;
  std::optional<HudAnchor> anchor;  // none: switched on or off, never placed
  float scale = 1.0f;
};

struct HudModule {
  float x = 0, y = 0;
  std::optional<HudAnchor> anchor;
  float scale = 1.0f;
  std::string id;
  std::map<std::string, std::string> options;
  bool enabled = false;
};

struct MappedLayout {
  std::vector<HudModule> modules;
  std::vector<std::string> unmapped;
  LayoutClient client = LayoutClient::lunar;
};

// The catalogue entry of a module id, or nothing.
std::optional<HudModuleInfo> hud_module_info(std::string_view id);

// Lunar Client's layout under <home>/.lunarclient; LabyMod's under the game folder (none when
// `game_dir` is empty). `home` empty: the user's home folder.
std::optional<fs::path> clients_layout_file(LayoutClient client, const fs::path& game_dir, const fs::path& home = {});

std::vector<ClientWidget> clients_parse_lunar(std::string_view bytes);
std::vector<ClientWidget> clients_parse_labymod(std::string_view bytes);
std::vector<ClientWidget> clients_parse(LayoutClient client, std::string_view bytes);

MappedLayout clients_widget_map(LayoutClient client, std::vector<ClientWidget> widgets);

// The drop ids of <data>/instances whose folder holds a regular ostrel-instance.json, in listing
// order.
std::vector<std::string> installed_drops();

}  // namespace import
