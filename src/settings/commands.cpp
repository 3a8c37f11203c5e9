// The commands get_settings and set_settings.
#include <chrono>

#include "commands/app_state.hpp"
#include "commands/settings_restore.hpp"
#include "settings/commands.hpp"
#include "commands/settle_request.hpp"
#include "settings/change.hpp"
#include "settings/effects.hpp"
#include "settings/file.hpp"
#include "settings/record_json.hpp"

namespace settings {

bool mod_choices_differ(const Settings& stored, const Settings& next) {
  return stored.optional_mods != next.optional_mods || stored.extra_mods != next.extra_mods;
}

std::set<std::string> given_keys(const util::json::Value& v) {
  std::set<std::string> given;
  // The serialized default record supplies the known keys and their order, so this function keeps
  // no key list of its own.
  const util::json::Json all = to_json(Settings{});
  if (v.is_object()) {
    for (const auto& [key, value] : v.members())
      if (all.contains(key)) given.emplace(key);
  } else if (v.is_array()) {
    std::size_t n = v.size();
    // An array of 2 values names the first two keys; one longer than the record stops at its last
    // key.
    for (auto it = all.begin(); it != all.end() && n > 0; ++it, --n) given.emplace(it.key());
  }
  return given;
}

lib::Result<Settings> merge_given(const Settings& stored, const Settings& next, const std::set<std::string>& given) {
  util::json::Json merged = to_json(stored);
  const util::json::Json sent = to_json(next);
  // Keys must be among those to_json writes, as given_keys ensures. A listed key replaces the
  // whole stored value, with no deeper merge inside it.
  for (const std::string& key : given) merged[key] = sent[key];
  return parse_settings(util::json::dump_compact(merged));
}

lib::Result<SettingsChange> set_settings_job(lib::AppState& state, Settings next, const std::set<std::string>& given) {
  SettingsChange change;
  // The merge runs inside the update callback, against the record handed to it there. An error
  // from the merge or the save leaves the job before the observers are told.
  OSTREL_TRY(Settings saved, update(state, [&](Settings& stored) -> lib::Status {
    OSTREL_TRY(Settings merged, merge_given(stored, next, given));
    change.mods_changed = mod_choices_differ(stored, merged);
    change.presence_before = stored.discord_presence;
    change.presence_after = merged.discord_presence;
    // Unset to yes, or yes to no, is reported; yes to yes is not, and neither is an answer that is
    // unset after the merge.
    if (merged.usage_stats && merged.usage_stats != stored.usage_stats) change.usage_stats_changed_to = merged.usage_stats;
    change.usage_stats_saved = merged.usage_stats == true;
    // The page never changes the player's own loadout.
    merged.cosmetics = std::move(stored.cosmetics);
    // Comes last, because the comparisons above need the old stored values.
    stored = std::move(merged);
    return {};
  }, Save::always));
  state.subsystem<SavedObservers>().notify(saved);
  return change;
}

}  // namespace settings

namespace settings::cmd {

lib::Task<lib::CommandResult> get_settings(lib::CommandContext) {
  auto loaded = co_await lib::run_blocking([] { return settings::load(); });
  if (!loaded.ok()) co_return lib::fail(std::move(loaded).error());
  co_return lib::Reply(settings::to_json(*loaded));
}

lib::Task<lib::CommandResult> set_settings(lib::CommandContext ctx) {
  settings::Settings next = ctx.args.typed<settings::Settings>("newSettings");
  // The typed record holds defaults for keys the page left out, so the raw value is examined too;
  // without the key set those defaults would overwrite stored values.
  std::set<std::string> given = settings::given_keys(ctx.args.record("newSettings"));
  // Named, not a temporary inside the co_await: g++ 12 mishandles such temporaries.
  lib::AppState* state = ctx.state;
  // A save writes into every game folder: after a cut benchmark's settings are back.
  co_await lib::settings_restored(*state);
  // The closure takes over the record and the key set, and is mutable so that the record can be
  // moved on into the job; it therefore fits a single run.
  auto run_job = [state, s = std::move(next), g = std::move(given)]() mutable {
    return settings::set_settings_job(*state, std::move(s), g);
  };
  auto job = co_await lib::run_blocking(std::move(run_job));
  // A failed save ends here, before any consent, presence or mod effect is applied.
  if (!job.ok()) co_return lib::fail(std::move(job).error());
  const settings::SettingsChange& change = *job;

  // A saved "yes" starts an upload whether or not the answer changed.
  if (change.usage_stats_changed_to) settings::apply_usage_consent(*change.usage_stats_changed_to, *ctx.state);
  else if (change.usage_stats_saved) settings::apply_usage_consent(true, *ctx.state);
  if (change.presence_before != change.presence_after) ctx.state->send_presence(change.presence_after ? 1 : 0);
  // The two parts add up to 1.5 seconds.
  if (change.mods_changed) lib::request_settle(*ctx.state, "mod toggle", std::chrono::seconds(1) + std::chrono::nanoseconds(500'000'000));
  co_return lib::Reply();
}

}  // namespace settings::cmd

namespace settings {

// The rows of this module's commands in the command table.
std::vector<lib::CommandRow> command_rows() {
  return {
      {.name = "get_settings", .body = lib::TaskBody{&cmd::get_settings}},
      {.name = "set_settings", .args = {{.key = "newSettings", .type = lib::ArgType::record, .read = &read_record_settings}}, .body = lib::TaskBody{&cmd::set_settings}},
  };
}

}  // namespace settings
