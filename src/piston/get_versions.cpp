// The version list command: every listed release with its installed and running state.
#include <atomic>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drops/catalogue.hpp"
#include "commands/app_state.hpp"
#include "commands/scan_instances.hpp"
#include "piston/commands.hpp"
#include "piston/version_list.hpp"

namespace piston::cmd {

// Builds one row per listed release, in the manifest's order. The manifest and the instance scan
// must both succeed, or the command fails with that step's error.
lib::Task<lib::CommandResult> get_versions(lib::CommandContext ctx) {
  lib::AppState* state = ctx.state;
  auto manifest = co_await piston::cached_version_manifest(state->http_client);
  if (!manifest.ok()) co_return lib::fail(std::move(manifest).error());

  std::vector<std::string> pinned = drops::drop_ids();

  // These point into manifest->versions, so the manifest must stay alive and unchanged until the
  // rows are built; as a local of the coroutine it lasts across the scan's co_await.
  std::vector<const piston::ManifestEntry*> listed;
  for (const piston::ManifestEntry& e : manifest->versions)
    if (piston::is_listed_release(e.id, e.type)) listed.push_back(&e);

  // The scan job owns copies of the ids, but holds `state` as a bare pointer that must outlive it.
  // The ids are moved away here, so the rows below are made from `listed`.
  std::vector<std::string> ids;
  ids.reserve(listed.size());
  for (const auto* e : listed) ids.push_back(e->id);
  auto scan_job = [state, ids = std::move(ids)] { return lib::scan_instances(*state, ids); };
  std::string sentence = "Couldn't scan your instances — try again.";
  std::string tag = "instance scan";
  auto installed = co_await lib::run_blocking_with(std::move(sentence), std::move(tag), std::move(scan_job));
  if (!installed.ok()) co_return lib::fail(std::move(installed).error());

  // Taken after the scan has finished, so sessions that started or ended while it ran are counted.
  std::unordered_map<std::string, std::size_t> sessions = state->running_games.session_counts();
  util::json::Json rows = util::json::Json::array();
  for (const auto* e : listed) {
    util::json::Json row = util::json::Json::object();
    auto running = sessions.empty() ? sessions.end() : sessions.find(e->id);
    bool pinned_here = false;
    for (const std::string& p : pinned)
      if (p == e->id) pinned_here = true;
    row["id"] = e->id;
    row["is_latest"] = e->id == manifest->latest.release;
    row["installed"] = !installed->empty() && installed->count(e->id) > 0;
    // Having an entry in the map makes a release running: an entry with count 2 gives running true
    // and sessions 2, no entry gives false and 0.
    row["running"] = running != sessions.end();
    row["sessions"] = running != sessions.end() ? running->second : 0;
    row["mods_pinned"] = pinned_here;
    rows.push_back(std::move(row));
  }
  co_return lib::Reply(std::move(rows));
}

}  // namespace piston::cmd

namespace piston {

// The rows of this module's commands in the command table.
std::vector<lib::CommandRow> command_rows() {
  return {
      {.name = "get_versions", .body = lib::TaskBody{&cmd::get_versions}},
  };
}

}  // namespace piston
