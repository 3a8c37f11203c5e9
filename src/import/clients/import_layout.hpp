// The HUD layout import: a client's mapped layout merged into the "modules" of
// config/ostrel/features.json in the game folder of one drop or of every installed drop.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "import/clients/layout.hpp"

namespace import {

struct LayoutImportSummary {
  LayoutClient client = LayoutClient::lunar;
  std::string label;
  std::vector<std::string> drops, written, kept, unmapped, skipped_running;
};
nlohmann::ordered_json to_json(const LayoutImportSummary& s);

// Whether a drop's game folder is in use (a game of the drop runs); such drops are left out.
using InUse = std::function<bool(const std::string& drop_id)>;

// The game folder of a drop for the active account.
fs::path drop_game_dir(const std::string& drop_id);

// One value rounded to one decimal, halves away from zero.
double one_decimal(float v);

// Merges the modules into the features.json document (changed in place); the ids written and
// the ids kept because the document configures them and `overwrite` is false.
void merge_modules(nlohmann::json& doc, const MappedLayout& layout, bool overwrite, std::vector<std::string>& written,
                   std::vector<std::string>& kept);

// The blocking body. `home` empty: the user's home folder (where Lunar Client keeps its files).
lib::Result<LayoutImportSummary> clients_import_layout(LayoutClient client, const std::optional<std::string>& drop_id,
                                                       bool overwrite, const InUse& in_use, const fs::path& home = {});

}  // namespace import
