/*
 * Builds the import scan from the located vanilla folder: the HUD layouts of two clients, the
 * folder's own contents, and the other clients recognised by their folders. The layouts are read
 * first, because they decide whether a folder in which the probe finds nothing still gives a scan.
 * Without a vanilla folder there is no scan at all, even if other clients are installed.
 */
#include "import/scan.hpp"

#include "import/foreign.hpp"
#include "import/locate.hpp"
#include "paths/paths.hpp"
#include "util/text.hpp"

namespace import {

namespace {

bool is_dir_following(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::optional<ImportScanLayout> layout_entry(LayoutClient client, const fs::path& game) {
  auto file = clients_layout_file(client, game);
  if (!file) return std::nullopt;
  auto bytes = util::read_regular_file(*file, foreign_json_cap);
  if (!bytes || !util::valid_utf8(*bytes)) return std::nullopt;
  std::vector<ClientWidget> widgets = clients_parse(client, *bytes);
  if (widgets.empty()) return std::nullopt;
  // Counted before the widgets are moved into the mapping, after which the vector's size can no
  // longer be relied on.
  const std::uint32_t count = static_cast<std::uint32_t>(widgets.size());
  MappedLayout mapped = clients_widget_map(client, std::move(widgets));
  // A layout with no widget that maps to a module is left out of the scan.
  if (mapped.modules.empty()) return std::nullopt;
  ImportScanLayout l{.client = client, .label = std::string(client_label(client)), .path = display_path(*file), .widgets = count};
  l.mapped = static_cast<std::uint32_t>(mapped.modules.size());
  for (const HudModule& m : mapped.modules) l.enabled += m.enabled ? 1 : 0;
  return l;
}

}  // namespace

std::optional<ImportScan> scan_body() {
  auto game = locate_vanilla_install();
  if (!game) return std::nullopt;
  std::vector<ImportScanLayout> layouts;
  for (LayoutClient c : {LayoutClient::lunar, LayoutClient::labymod})
    if (auto l = layout_entry(c, *game)) layouts.push_back(std::move(*l));
  std::optional<ImportScan> scan = probe_vanilla_install(*game);
  if (!scan) {
    // With a layout at hand, a bare scan that holds just the source stands in for the missing
    // probe result, so the layout can still be offered.
    if (layouts.empty()) return std::nullopt;
    scan = ImportScan{.source = display_path(*game)};
  }
  if (auto home = paths::home_folder(); home && is_dir_following(*home / ".lunarclient")) scan->clients.push_back("Lunar Client");
  if (is_dir_following(*game / "feather")) scan->clients.push_back("Feather");
  if (is_dir_following(*game / "labymod-neo") || is_dir_following(*game / "LabyMod")) scan->clients.push_back("LabyMod");
  // The roaming application data, as the rest of the launcher places it on Linux.
  if (auto roaming = paths::roaming_folder(); roaming && is_dir_following(*roaming / "Badlion Client"))
    scan->clients.push_back("Badlion Client");
  scan->layouts = std::move(layouts);
  return scan;
}

}  // namespace import
