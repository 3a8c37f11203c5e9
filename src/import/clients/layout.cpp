/*
 * Locates the layout file of Lunar Client or LabyMod 4, reads its widgets and turns them into
 * placed HUD modules. clients_layout_file picks the file, clients_parse reduces either format to
 * the same ClientWidget list, and clients_widget_map sorts that list, folds widgets into modules
 * and stacks the modules at their anchors. The constant tables at the top drive the id, anchor and
 * scale choices, so a new widget or module is mostly a new row there. File and parse problems give
 * an empty result instead of an error. installed_drops stands apart and lists the possible targets
 * of an import.
 */
#include "import/clients/layout.hpp"

#include <algorithm>
#include <array>

#include <sys/stat.h>

#include "import/foreign.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "util/text.hpp"

namespace import {

namespace {

// One anchor with its name in features.json and the clients' spellings of it. Unused `lunar` slots
// are empty views, which lunar_anchor has to skip.
struct AnchorRow {
  HudAnchor anchor;
  std::string_view name;
  std::array<std::string_view, 3> lunar;
  std::string_view labymod;
};

// The rows must stay in the order of the HudAnchor values, because anchor_name uses the value as
// the index.
constexpr AnchorRow kAnchors[] = {
    {HudAnchor::top_left, "top-left", {"top_left"}, "TOP_LEFT"},
    {HudAnchor::top, "top", {"top_center"}, "TOP_CENTER"},
    {HudAnchor::top_right, "top-right", {"top_right"}, "TOP_RIGHT"},
    {HudAnchor::left, "left", {"middle_left"}, "MIDDLE_LEFT"},
    {HudAnchor::center, "center", {"middle_center"}, "MIDDLE_CENTER"},
    {HudAnchor::right, "right", {"middle_right"}, "MIDDLE_RIGHT"},
    {HudAnchor::bottom_left, "bottom-left", {"bottom_left"}, "BOTTOM_LEFT"},
    {HudAnchor::bottom, "bottom", {"bottom_center", "bottom_center_left", "bottom_center_right"}, "BOTTOM_CENTER"},
    {HudAnchor::bottom_right, "bottom-right", {"bottom_right"}, "BOTTOM_RIGHT"},
};

// clients_widget_map only asks whether a row has an anchor, which marks the module as placeable;
// the position itself comes from the client's widget. The scale is taken from here.
constexpr HudModuleInfo kCatalogue[] = {
    {"fps", HudAnchor::top_left, 1.15f},      {"ping", HudAnchor::top_right, 1.15f},
    {"coords", HudAnchor::bottom_left, 1.15f}, {"keystrokes", HudAnchor::left, 1.7f},
    {"cps", HudAnchor::bottom, 1.15f},        {"armor", HudAnchor::right, 1.0f},
    {"effects", HudAnchor::top_right, 1.0f},  {"session", HudAnchor::bottom_right, 1.15f},
    {"infohud", HudAnchor::top_left, 1.15f},  {"direction", HudAnchor::top_right, 1.15f},
    {"clock", HudAnchor::top_right, 1.15f},   {"stopwatch", HudAnchor::left, 1.15f},
    {"memory", HudAnchor::top_right, 1.15f},  {"serveraddress", HudAnchor::top_left, 1.15f},
    {"packdisplay", HudAnchor::top_left, 1.15f}, {"sprint", HudAnchor::bottom_left, 1.0f},
    {"zoom", std::nullopt, 1.0f},             {"crosshair", std::nullopt, 1.0f},
    {"screenshots", std::nullopt, 1.0f},      {"bossbar", std::nullopt, 1.0f},
    {"sidebar", std::nullopt, 1.0f},          {"actionbar", std::nullopt, 1.0f},
    {"title", std::nullopt, 1.0f},
};

using IdRow = std::pair<std::string_view, std::string_view>;
// Client id first, module id second, compared with exact case. The second must also be in
// kCatalogue, or clients_widget_map drops the widget without listing it as unmapped.
constexpr IdRow kLunarIds[] = {
    {"fps", "fps"},           {"cps", "cps"},           {"keystrokes", "keystrokes"}, {"coords", "coords"},
    {"ping", "ping"},         {"armorstatus", "armor"}, {"potioneffects", "effects"}, {"clock", "clock"},
    {"directionhud", "direction"}, {"memory", "memory"}, {"stopwatch", "stopwatch"},
    {"serverAddressMod", "serveraddress"}, {"scoreboard", "sidebar"}, {"bossbar", "bossbar"},
    {"crosshair", "crosshair"}, {"zoom", "zoom"},       {"screenshot", "screenshots"},
};
// Several widgets may share a module: the four armour pieces and both hands all feed "armor", and
// two ids feed "direction".
constexpr IdRow kLabyIds[] = {
    {"fps", "fps"},          {"ping", "ping"},       {"memory", "memory"},       {"clock", "clock"},
    {"coordinates", "coords"}, {"direction", "direction"}, {"fdirection", "direction"},
    {"server_address", "serveraddress"}, {"potion", "effects"}, {"click_test", "cps"},
    {"helmet", "armor"},     {"chest", "armor"},     {"legs", "armor"},          {"feet", "armor"},
    {"main_hand", "armor"},  {"off_hand", "armor"},  {"scoreboard", "sidebar"},  {"action_bar", "actionbar"},
    {"boss_bar", "bossbar"}, {"title", "title"},
};

// Trims, then changes the case of ASCII letters alone, without consulting the locale, so the
// result can be compared with the table spellings.
std::string ascii_case(std::string_view s, bool upper) {
  std::string out(util::trim_unicode_space(s));
  for (char& c : out) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// A regular file, or a link to one.
bool is_file_following(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::optional<fs::file_time_type> mtime(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

// Of the paths `pick(entry)` for each entry of `dir`, the one last written (the first of equal
// times stays); nothing when none can be read.
template <typename Pick>
std::optional<fs::path> newest(const fs::path& dir, Pick pick) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return std::nullopt;
  std::optional<fs::path> best;
  fs::file_time_type best_time{};
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    fs::path candidate = pick(it->path());
    auto t = mtime(candidate);
    // Entries without a readable candidate, such as a profile folder that lacks mods.json, are
    // skipped and do not end the search.
    if (!t) continue;
    // The first candidate is taken without comparing, since the default time is the clock's epoch,
    // which can lie later than real file times.
    if (!best || *t > best_time) {
      best = candidate;
      best_time = *t;
    }
  }
  return best;
}

// Tries three places in turn: mods.json directly in the game folder, then the one of the active
// profile, then the newest one in any subfolder. An active profile with an unsafe name or without
// the file falls through to the last step.
std::optional<fs::path> lunar_file(const fs::path& home) {
  const fs::path game = home / ".lunarclient" / "settings" / "game";
  if (is_file_following(game / "mods.json")) return game / "mods.json";
  if (auto doc = read_foreign_json(game / "profile_manager.json")) {
    const nlohmann::json* list = nullptr;
    // The profile list is accepted either under "profiles" or as the top-level array.
    if (doc->is_object() && doc->contains("profiles") && (*doc)["profiles"].is_array()) list = &(*doc)["profiles"];
    else if (doc->is_array()) list = &*doc;
    if (list) {
      for (const auto& p : *list) {
        if (!p.is_object()) continue;
        auto active = p.find("active");
        if (active == p.end() || !active->is_boolean() || !active->get<bool>()) continue;
        auto name = p.find("name");
        if (name != p.end() && name->is_string()) {
          std::string n = name->get<std::string>();
          if (paths::is_safe_name(n) && is_file_following(game / n / "mods.json")) return game / n / "mods.json";
        }
        break;  // only the first active profile counts
      }
    }
  }
  return newest(game, [](const fs::path& entry) { return entry / "mods.json"; });
}

// Each root is tried in full before the next: default.json wins over newer files beside it, and
// the second root counts only if the first gives nothing.
std::optional<fs::path> labymod_file(const fs::path& game_dir) {
  if (game_dir.empty()) return std::nullopt;
  for (const fs::path& root : {game_dir / "labymod-neo", game_dir / "config" / "labymod-neo"}) {
    const fs::path hud = root / "configs" / "labymod" / "hud";
    if (is_file_following(hud / "default.json")) return hud / "default.json";
    if (auto found = newest(hud, [](const fs::path& entry) { return entry; })) return found;
  }
  return std::nullopt;
}

std::optional<float> number(const nlohmann::json& v, const char* key) {
  auto it = v.find(key);
  if (it == v.end() || !it->is_number()) return std::nullopt;
  return static_cast<float>(it->get<double>());
}

// An absent or non-boolean value gives nothing, which clients_widget_map later treats as off.
std::optional<bool> boolean(const nlohmann::json& v, const std::string& key) {
  auto it = v.find(key);
  if (it == v.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

ClientWidget lunar_widget(const std::string& key, const nlohmann::json& v) {
  ClientWidget w;
  w.id = key;
  // For "fps" the key is "fps_enabled_bl". Its mere presence decides: if it holds something other
  // than a boolean, the plain "enabled" is not consulted.
  if (v.contains(key + "_enabled_bl")) w.enabled = boolean(v, key + "_enabled_bl");
  else w.enabled = boolean(v, "enabled");
  if (auto p = v.find("position"); p != v.end() && p->is_string()) w.anchor = lunar_anchor(p->get<std::string>());
  // "panelIndex" stands in only when there is no numeric "y"; with neither, the order stays 0.
  if (auto y = number(v, "y")) w.order = *y;
  else if (auto i = number(v, "panelIndex")) w.order = *i;
  return w;
}

ClientWidget labymod_widget(const std::string& key, const nlohmann::json& v) {
  ClientWidget w;
  w.id = key;
  w.enabled = boolean(v, "enabled");
  if (auto a = v.find("areaIdentifier"); a != v.end() && a->is_string()) w.anchor = labymod_anchor(a->get<std::string>());
  if (auto y = number(v, "y")) w.order = *y;
  return w;
}

}  // namespace

std::string_view client_text(LayoutClient c) { return c == LayoutClient::lunar ? "lunar" : "labymod"; }
std::string_view client_label(LayoutClient c) { return c == LayoutClient::lunar ? "Lunar Client" : "LabyMod 4"; }

std::string_view anchor_name(HudAnchor a) { return kAnchors[static_cast<int>(a)].name; }

// The empty-slot check matters for a blank position: it would otherwise equal an unused slot of
// the first row and come out as top-left.
std::optional<HudAnchor> lunar_anchor(std::string_view position) {
  std::string p = ascii_case(position, false);
  for (const AnchorRow& r : kAnchors)
    for (std::string_view n : r.lunar)
      if (!n.empty() && n == p) return r.anchor;
  return std::nullopt;
}

std::optional<HudAnchor> labymod_anchor(std::string_view area) {
  std::string a = ascii_case(area, true);
  for (const AnchorRow& r : kAnchors)
    if (r.labymod == a) return r.anchor;
  return std::nullopt;
}

std::optional<HudModuleInfo> hud_module_info(std::string_view id) {
  for (const HudModuleInfo& s : kCatalogue)
    if (s.id == id) return s;
  return std::nullopt;
}

// Each client uses just one of the two folders: LabyMod ignores `home`, Lunar Client ignores
// `game_dir`.
std::optional<fs::path> clients_layout_file(LayoutClient client, const fs::path& game_dir, const fs::path& home) {
  if (client == LayoutClient::labymod) return labymod_file(game_dir);
  if (!home.empty()) return lunar_file(home);
  auto h = paths::home_folder();
  if (!h) return std::nullopt;
  return lunar_file(*h);
}

std::vector<ClientWidget> clients_parse_lunar(std::string_view bytes) {
  std::vector<ClientWidget> out;
  auto doc = parse_foreign_json(bytes);
  if (!doc || !doc->is_object()) return out;
  for (const auto& [key, value] : doc->items())  // std::map: keys in byte order
    if (value.is_object()) out.push_back(lunar_widget(key, value));
  return out;
}

// The widgets sit one level down, under "configs", unlike Lunar Client's, which are members of the
// top-level object.
std::vector<ClientWidget> clients_parse_labymod(std::string_view bytes) {
  std::vector<ClientWidget> out;
  auto doc = parse_foreign_json(bytes);
  if (!doc || !doc->is_object()) return out;
  auto configs = doc->find("configs");
  if (configs == doc->end() || !configs->is_object()) return out;
  for (const auto& [key, value] : configs->items())
    if (value.is_object()) out.push_back(labymod_widget(key, value));
  return out;
}

std::vector<ClientWidget> clients_parse(LayoutClient client, std::string_view bytes) {
  return client == LayoutClient::lunar ? clients_parse_lunar(bytes) : clients_parse_labymod(bytes);
}

MappedLayout clients_widget_map(LayoutClient client, std::vector<ClientWidget> widgets) {
  // This order decides both which widget gives a shared module its anchor and how modules stack.
  // Ties on `order` go by id, so equal input gives an equal layout.
  std::stable_sort(widgets.begin(), widgets.end(), [](const ClientWidget& a, const ClientWidget& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.id < b.id;
  });
  MappedLayout out;
  out.client = client;
  auto lookup = [client](std::string_view id) -> std::optional<std::string_view> {
    // Generic because the two tables are arrays of different lengths and so of different types.
    auto search = [id](const auto& table) -> std::optional<std::string_view> {
      for (const IdRow& r : table)
        if (r.first == id) return r.second;
      return std::nullopt;
    };
    return client == LayoutClient::lunar ? search(kLunarIds) : search(kLabyIds);
  };
  for (const ClientWidget& w : widgets) {
    const bool enabled = w.enabled.value_or(false);
    auto module_id = lookup(w.id);
    if (!module_id) {
      // Only widgets that are switched on are reported.
      if (enabled && std::find(out.unmapped.begin(), out.unmapped.end(), w.id) == out.unmapped.end())
        out.unmapped.push_back(w.id);
      continue;
    }
    auto info = hud_module_info(*module_id);
    if (!info) continue;
    // The first widget of a module creates it, later ones add to it. The iterator is taken anew
    // after push_back, which may move the elements.
    auto it = std::find_if(out.modules.begin(), out.modules.end(), [&](const HudModule& m) { return m.id == *module_id; });
    if (it == out.modules.end()) {
      out.modules.push_back(HudModule{.id = std::string(*module_id)});
      it = out.modules.end() - 1;
    }
    // A module whose widgets are all off stays in the result as disabled, so the import can switch
    // it off. One enabled widget is enough to turn it on: helmet off and chest on gives "armor"
    // on.
    if (!enabled) continue;
    it->enabled = true;
    // The first enabled widget with an anchor wins: chest at y 10 in TOP_LEFT and legs at y 30 in
    // MIDDLE_RIGHT put "armor" at top-left.
    if (info->anchor && w.anchor && !it->anchor) it->anchor = w.anchor;
    if (client == LayoutClient::labymod && (w.id == "main_hand" || w.id == "off_hand")) it->options["hands"] = "true";
  }
  for (const AnchorRow& row : kAnchors) {
    std::vector<HudModule*> here;
    // The pointers stay valid because no module is added from here on. Modules without an anchor
    // match no row and keep their default position and scale.
    for (HudModule& m : out.modules)
      if (m.anchor == row.anchor) here.push_back(&m);
    const bool edge = row.anchor != HudAnchor::top && row.anchor != HudAnchor::center && row.anchor != HudAnchor::bottom;
    const bool middle = row.anchor == HudAnchor::left || row.anchor == HudAnchor::center || row.anchor == HudAnchor::right;
    const float n = static_cast<float>(here.size());
    for (std::size_t i = 0; i < here.size(); ++i) {
      HudModule& m = *here[i];
      m.x = edge ? 16.0f : 0.0f;
      // On the middle row the stack is centred on 0: three modules get -24, 0 and 24, two get -12
      // and 12, which needs `n` to be a float. Elsewhere it starts at 16 and steps by 24: 16, 40,
      // 64.
      m.y = middle ? (static_cast<float>(i) - (n - 1) / 2) * 24 : 16.0f + 24.0f * static_cast<float>(i);
      // The lookup cannot come back empty, since a module is created only after its id was found
      // in the catalogue.
      m.scale = hud_module_info(m.id)->scale;
    }
  }
  return out;
}

std::vector<std::string> installed_drops() {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(paths::instances_dir(), ec), end;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    struct stat st {};
    const fs::path record = it->path() / "ostrel-instance.json";
    // lstat does not follow links, so a record that is a symbolic link does not make its folder an
    // installed drop.
    if (::lstat(record.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string name = it->path().filename().string();
    // The names end up in the JSON summary, and nlohmann's dump throws on invalid UTF-8.
    if (!util::valid_utf8(name)) continue;
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace import
