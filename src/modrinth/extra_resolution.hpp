// Brings the pins of the player's added mods up to date for one drop: fetches every added mod's
// Fabric versions, chooses the builds jointly, checks the chosen files, walks the required
// libraries of every build that changed (adding the missing ones as added mods), keeps the
// requires / required_by / incompatible lists consistent, and drops automatically added
// libraries that nothing needs any more. Works on settings in memory; saving goes through the
// three-way merge so changes the player made meanwhile survive.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "drops/catalogue.hpp"
#include "http/client.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "mod_deps/resolution.hpp"
#include "paths/drop_id.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace modrinth {

// The bound the drop's preparation puts on one run.
inline constexpr std::chrono::seconds kExtraResolutionDeadline{10};
// Version requests in flight at once in each fetch phase.
inline constexpr std::size_t kVersionRequestsInFlight = 4;

// The run. `settings` is the caller's working copy, changed in place; it must outlive the run.
// True when it changed. Never fails: failures drop the mod or step they concern.
lib::Task<bool> resolve_extra_mods(std::shared_ptr<http::Client> client, paths::DropId game_version,
                                   settings::Settings* settings);

// The caller's side as the preparation does it: nothing to do without added mods; otherwise the
// run works on a copy and must finish within the deadline (scaled by the test time scale) —
// past it the run is abandoned where it stands and counts as no change. On a change the copy is
// saved through mod_deps::save_resolution (its failure ignored) and becomes `settings`.
// True when `settings` changed. `drop_pins` are the drop's catalogue entries (the mod plan's
// drop_pins); the run alone looks them up in the built-in catalogue.
lib::Task<bool> refresh_extra_mods(lib::AppState& state, std::shared_ptr<http::Client> client,
                                   paths::DropId game_version, std::vector<drops::ModPin> drop_pins,
                                   settings::Settings* settings);

// The count of the state's runs started by refresh_extra_mods that have not ended yet (an
// abandoned run ends at its next step once its request in flight comes back).
struct ExtraRuns {
  std::shared_ptr<std::atomic<int>> in_progress = std::make_shared<std::atomic<int>>(0);
};
// For tests that must not leave work behind.
int extra_runs_in_progress(lib::AppState& state);

}  // namespace modrinth
