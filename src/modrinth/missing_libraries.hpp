// Repairs the gaps a mods-folder scan reports: a library nobody provides is looked for on
// Modrinth and added as an automatically added, forced extra mod; a curated mod whose build does
// not satisfy another mod's requirement gets a fitting build of the same project as an override.
// Works on a copy of the settings and returns it with an undo record; the preparation saves it
// through the merge, scans again, and takes it back when the gaps remain.
#pragma once
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"
#include "http/client.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "modrinth/folder_scan.hpp"
#include "modrinth/search_cache.hpp"
#include "mod_deps/resolution.hpp"
#include "paths/drop_id.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace mod_deps {

// Mod ids as fabric.mod.json writes them, mapped to their Modrinth slugs.
struct LibraryAlias {
  std::string_view mod_id;
  std::string_view slug;
};
inline constexpr LibraryAlias LIBRARY_ALIASES[] = {
    {"yet_another_config_lib_v3", "yacl"}, {"cloth-config", "cloth-config"}, {"cloth-config2", "cloth-config"},
    {"fabric", "fabric-api"},               {"fabric-api", "fabric-api"},     {"owo", "owo-lib"},
    {"architectury", "architectury-api"},  {"xaerominimap", "xaeros-minimap"},
};

struct MissingLibraryFix {
  settings::Settings settings;  // the changed copy
  ResolutionUndo undo;
};

// Nothing when nothing could be repaired. Never fails: a failed request only drops the
// candidate or step it concerned. A candidate found only through the free-text search is taken
// only when its jar, fetched and verified against its digest, declares the missing mod id.
// Free-text searches go through `cache`. `curated` holds the slugs of the drop's catalogue
// entries (the mod plan's curated_slugs), never added as libraries.
lib::Task<std::optional<MissingLibraryFix>> resolve_missing_libraries(std::shared_ptr<http::Client> client,
                                                                     modrinth::SearchCache& cache,
                                                                     paths::DropId game_version,
                                                                     std::vector<modrinth::DepProblem> unmet,
                                                                     std::vector<drops::ModPin> planned,
                                                                     std::set<std::string> curated,
                                                                     settings::Settings settings);

// The one sentence the player sees when gaps stay (kind state).
lib::CommandError missing_library_message(const std::vector<modrinth::DepProblem>& unmet);

}  // namespace mod_deps
