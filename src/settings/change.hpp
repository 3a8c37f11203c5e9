// set_settings: replaces the stored settings with the page's complete record, then applies the
// three changes that cannot wait for the next reader (consent, Discord presence, mod choices).
#pragma once
#include <optional>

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
};

// The page's newSettings value read into a record (keys in ascending byte order, missing keys
// at their defaults). The error's message is the reader's reason.
lib::Result<Settings> from_json_value(const util::json::Value& v);

// Whether the mod choices differ: optional_mods as maps, extra_mods element by element in order.
bool mod_choices_differ(const Settings& stored, const Settings& next);

// The blocking half of set_settings, under the settings lock: load, compare, keep the stored
// cosmetics, save; then rewrite every game folder's cosmetics file. The save's error on failure.
lib::Result<SettingsChange> set_settings_job(lib::AppState& state, Settings next);

}  // namespace settings
