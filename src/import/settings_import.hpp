// The look at a vanilla game folder that the scan shows and the settings import gates on, and
// the settings import itself: options (pack lists rewritten), hotbar, servers, the enabled
// resource packs into each drop, and the worlds once into the shared world store.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "import/clients/import_layout.hpp"

namespace import {

struct ImportScanLayout {
  LayoutClient client = LayoutClient::lunar;
  std::string label, path;
  std::uint32_t widgets = 0, mapped = 0, enabled = 0;
};

struct ImportScan {
  std::string source;
  bool has_options = false, legacy_options = false, has_servers = false;
  std::optional<std::uint32_t> server_count;
  std::vector<std::string> active_packs;
  std::uint32_t total_packs = 0;
  std::vector<std::string> worlds;
  bool has_hotbar = false;
  std::vector<std::string> clients;
  std::vector<ImportScanLayout> layouts;
};
nlohmann::ordered_json to_json(const ImportScan& s);

// The installation fields of the scan, or nothing when the folder holds no readable options.txt,
// no resource pack entry, no readable servers.dat and no world. Reads only.
std::optional<ImportScan> probe_vanilla_install(const fs::path& folder);
// The entry count of the "servers" list of compounds in an uncompressed servers.dat.
std::optional<std::uint32_t> server_list_count(std::string_view bytes);

// The options text with both pack lists filtered to `kept`; CRLF line ends, one at the end.
std::string rewrite_options(std::string_view text, const std::set<std::string>& kept);

struct ImportSwitches {
  bool options = false, servers = false, packs = false, worlds = false;
};

struct ImportSummary {
  std::vector<std::string> drops;
  bool options = false, legacy_options = false, servers = false, hotbar = false;
  std::uint32_t packs = 0, worlds = 0;
  std::vector<std::string> skipped_running;
};
nlohmann::ordered_json to_json(const ImportSummary& s);

// The blocking body of import_settings. `in_use` tells the drops whose game runs (left out).
lib::Result<ImportSummary> settings_import_body(const std::optional<std::string>& drop_id, ImportSwitches switches,
                                                const InUse& in_use);

}  // namespace import
