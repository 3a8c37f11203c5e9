// What a settings change must tell subsystems outside this module. Each is a hook that its
// subsystem wires as it lands (see effects_pending.cpp).
#pragma once
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace settings {

// Rewrites config/ostrel/cosmetics.json in every game folder (each instance folder and each
// per-account folder under it) from the saved settings; a folder that fails is skipped.
// Blocking.
void write_cosmetics_files(const Settings& saved);

// Applies a decided usage-statistics answer at once: under the analytics lock, when the mode
// differs, set it (true: on, create the install id, move the buffered events to the queue file;
// false: off, drop the buffer, delete "analytics-id" and "analytics-queue.jsonl"); then, for
// true, start one detached upload with the state's HTTP client.
void apply_usage_consent(bool consent, lib::AppState& state);

}  // namespace settings
