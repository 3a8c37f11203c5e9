// The mod plan of a drop: which pins its instance carries given the player's choices, and the
// files to fetch for them. Pure: reads no mods folder, sends nothing, writes nothing.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"
#include "downloader/downloader.hpp"
#include "settings/record.hpp"

namespace modrinth {

struct ModPlan {
  std::vector<drops::ModPin> drop_pins;               // the drop's catalogue entries
  std::vector<drops::ModPin> pins;                    // the effective pins it was made from
  std::vector<drops::ModPin> selection;               // in plan order
  std::vector<downloader::DownloadItem> downloads;     // one per selected pin, same order
  // Optional mods that were on only by default and have no pinned download in this build: left
  // out of the selection so the drop still installs; the player is told their names.
  std::vector<drops::ModPin> unavailable;
};

// Works the drop's effective pins out once and plans from them; every later consumer of the drop's
// mods in the same preparation is handed this plan.
// The slugs of the drop's catalogue entries.
std::set<std::string> curated_slugs(const ModPlan& plan);

lib::Result<ModPlan> plan_drop_mods(std::string_view drop_id, const std::filesystem::path& mods_folder,
                                    const settings::Settings& settings);
lib::Result<ModPlan> plan_drop_mods(const drops::ModCatalogue& catalogue, std::string_view drop_id,
                                    const std::filesystem::path& mods_folder, const settings::Settings& settings);

// The selection alone, from a pin list and the rules that apply to it: required pins, optional
// pins switched on (or on by default) and not removed, then what they require (closure, once),
// minus the losers of the conflict rules.
std::vector<drops::ModPin> select_mods(const std::vector<drops::ModPin>& pins, const settings::Settings& settings,
                                       const std::vector<drops::ConflictRule>& rules);

}  // namespace modrinth
