// set_settings: writes the page's record over the stored settings (a key the page left out keeps
// its stored value), then applies the three changes that cannot wait for the next reader
// (consent, Discord presence, mod choices).
#pragma once
#include <optional>
#include <set>
#include <string>

#include "core/result.hpp"
#include "settings/record.hpp"
#include "util/json.hpp"

namespace lib {
struct AppState;
}

namespace settings {

// What the save job found, for the effects that follow it.
struct SettingsChange {
  bool presence_before = false;
  bool presence_after = false;
  bool mods_changed = false;                    // optional_mods or extra_mods differ
  std::optional<bool> usage_stats_changed_to;   // the new decided answer, when it changed
  bool usage_stats_saved = false;               // the saved usage_stats is true
};

// The page's newSettings value read into a record (keys in ascending byte order, missing keys
// at their defaults). The error's message is the reader's reason.
lib::Result<Settings> from_json_value(const util::json::Value& v);

// Whether the mod choices differ: optional_mods as maps, extra_mods element by element in order.
bool mod_choices_differ(const Settings& stored, const Settings& next);

// The settings keys the page's value names: an object's known keys, or an array's first
// positions in record order. Unknown keys are left out.
std::set<std::string> given_keys(const util::json::Value& v);

// `next` with every key outside `given` taken from `stored`.
lib::Result<Settings> merge_given(const Settings& stored, const Settings& next, const std::set<std::string>& given);

// The blocking half of set_settings, under the settings lock: load, take the keys the page left
// out from the stored record, compare, keep the stored cosmetics, save; then rewrite every game
// folder's cosmetics file. The save's error on failure.
lib::Result<SettingsChange> set_settings_job(lib::AppState& state, Settings next, const std::set<std::string>& given);

}  // namespace settings
