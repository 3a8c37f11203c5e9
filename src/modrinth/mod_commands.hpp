// The Mods view's commands that reach Modrinth or change the player's mod list: search, add a
// search hit to a drop, remove a mod. The command bodies (modrinth::cmd::search_modrinth, ...) read their
// arguments and call these.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http/client.hpp"
#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "modrinth/records.hpp"
#include "modrinth/search_cache.hpp"
#include "util/json.hpp"

namespace lib {
struct AppState;
}

namespace modrinth {

// One page of Fabric mods for the drop: {"hits": [...], "total": N}. A drop id that is not a
// plain game version id is refused before anything is sent.
lib::Task<lib::Result<util::json::Json>> search_mods(std::shared_ptr<http::Client> client, SearchCache& cache,
                                                     std::string drop_id,
                                                     std::string query, std::uint32_t offset, std::string sort,
                                                     std::optional<std::string> category);

// Restores a removed curated mod, or records the hit as an added mod of the drop pinned to its
// Fabric build, together with the libraries that build requires. Saves the settings and
// schedules a settle run. {"added": [slugs], "conflicts": [rules naming the hit]}.
lib::Task<lib::Result<util::json::Json>> add_extra_mod(lib::AppState& state, std::shared_ptr<http::Client> client,
                                                       std::string drop_id, SearchHit hit);

// Blocking, under the settings lock. Removes an added mod (with the automatically added libraries
// nothing else needs) or marks a curated optional mod removed, deletes their jars from the
// instances that hold them as the launcher's, and saves the settings. Refuses core mods and mods
// something still needs.
lib::Status remove_mod_body(lib::AppState& state, const std::string& slug);

// The shared HTTP client of the state handed to a command (one of our own without state).
std::shared_ptr<http::Client> client_for(const lib::CommandContext& ctx);

// The settle delay every mod change schedules.
std::chrono::nanoseconds mod_change_settle_delay();

std::vector<lib::CommandRow> command_rows();

// The reader of add_extra_mod's hit argument: the search hit the page hands back, read once.
lib::RecordRead read_record_search_hit(const util::json::Value& v);

namespace cmd {
lib::Task<lib::CommandResult> search_modrinth(lib::CommandContext ctx);
lib::Task<lib::CommandResult> add_extra_mod(lib::CommandContext ctx);
lib::Task<lib::CommandResult> remove_mod(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace modrinth
