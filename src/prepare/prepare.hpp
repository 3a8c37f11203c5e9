// Making a drop ready to play: the prepare pipeline (resolve, java, client, libraries, assets,
// fabric, mods, ready), its mods phase, the quick check with the instant path, and the one lock
// under which every preparation in the process runs.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "drops/catalogue.hpp"
#include "http/client.hpp"
#include "instance/meta.hpp"
#include "modrinth/mod_plan.hpp"
#include "paths/drop_id.hpp"
#include "prepare/sink.hpp"
#include "core/async/semaphore.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace instance {

// Seconds a record stays fresh for the instant path.
inline constexpr std::uint64_t kFreshSeconds = 604'800;

// The one lock every preparation of any drop holds, waiters served first come first served;
// the application state owns it.
struct PrepareLock {
  lib::async::Mutex mutex;
};
lib::async::Mutex& prepare_lock(lib::AppState& state);

// The quick check: the record when it loads, is at most seven days old at `now_unix`, matches
// the drop's mod plan, every file it lists is on disk (class path, the Java runtime's program,
// the cached version description and the logging configuration) and the mods folder's
// dependency state is current. Blocking; never fails.
// `catalogue` is the mod catalogue to plan from; none means the built-in one (all entries below).
std::optional<InstanceMeta> check_deps_state(std::string_view drop_id, const settings::Settings& settings,
                                             std::optional<std::int64_t> now_unix,
                                             const drops::ModCatalogue* catalogue = nullptr);
// The same against a mod plan made for the drop's mods folder already.
std::optional<InstanceMeta> check_deps_state(std::string_view drop_id, const modrinth::ModPlan& plan,
                                             std::optional<std::int64_t> now_unix);

// The drop's mod plan for its instance's mods folder, from `catalogue` (none: the built-in one).
lib::Result<modrinth::ModPlan> plan_instance_mods(std::string_view drop_id, const settings::Settings& settings,
                                                  const drops::ModCatalogue* catalogue);

// The full pipeline; the caller holds prepare_lock. Writes the record last. `plan` is the mod plan
// made for these settings already (by the quick check); without one the mods phase makes it.
// `assets_marker` is the assets mark of the drop's record as the caller loaded it under the lock
// (none: every asset is checked).
lib::Task<lib::Result<InstanceMeta>> prepare_instance(lib::AppState& state, std::shared_ptr<SetupSink> sink,
                                                      std::shared_ptr<http::Client> client, paths::DropId drop_id,
                                                      settings::Settings settings,
                                                      const drops::ModCatalogue* catalogue = nullptr,
                                                      std::optional<modrinth::ModPlan> plan = std::nullopt,
                                                      std::optional<std::string> assets_marker = std::nullopt);

// The mods phase: mods folder to the plan, client mod, libraries the mods need (one resolution
// round), cosmetics file. The mod plan. A given `plan` is used while the settings stay as given;
// the phase plans again only when the added mods' refresh or a resolution changed them.
lib::Task<lib::Result<std::vector<drops::ModPin>>> prepare_mods(lib::AppState& state, std::shared_ptr<SetupSink> sink,
                                                                std::shared_ptr<http::Client> client,
                                                                paths::DropId drop_id, settings::Settings settings,
                                                                fs::path instance_dir, fs::path mods_dir,
                                                                const drops::ModCatalogue* catalogue = nullptr,
                                                                std::optional<modrinth::ModPlan> plan = std::nullopt);

// Under prepare_lock: the instant path when the quick check passes, else the pipeline, falling
// back to the existing record on a network failure while the mods folder is still as recorded.
// The drop id was checked where it came in (the launch's instance step); the record is loaded once,
// by the quick check, and the pipeline gets its assets mark.
lib::Task<lib::Result<InstanceMeta>> ensure_instance_ready(lib::AppState& state, std::shared_ptr<SetupSink> sink,
                                                           std::shared_ptr<http::Client> client, paths::DropId drop_id,
                                                           settings::Settings settings,
                                                           const drops::ModCatalogue* catalogue = nullptr);

// The current Unix time, 0 before 1970.
std::uint64_t now_unix_seconds();

}  // namespace instance
