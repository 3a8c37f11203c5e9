// What a resolution of added mods or missing libraries changed in the settings, merged into
// settings.json as it is now, and taken back again.
#pragma once
#include <string>
#include <vector>

#include "core/result.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace mod_deps {

struct ResolutionUndo {
  std::vector<std::string> added;               // slugs of the entries the run appended
  std::vector<settings::ExtraMod> replaced;     // entries as they were before the run changed them

  bool operator==(const ResolutionUndo&) const = default;
};

// Folds a resolution's changes into freshly loaded settings (three-way merge): mods the run
// removed leave `loaded` (with their optional_mods keys unless `after` still has them); every
// mod of `after` replaces its entry in `loaded`, or is appended when the run created it (one the
// player removed meanwhile is not brought back); optional_mods values the run set are written.
settings::Settings apply_resolution_to_settings(settings::Settings loaded, const settings::Settings& before,
                                                const settings::Settings& after);

// Blocking. Under the settings lock: loads settings.json, merges (before, after) into it and
// saves it. The save's error, if any.
lib::Status save_resolution(lib::AppState& state, const settings::Settings& before,
                            const settings::Settings& after);

// Takes a resolution back: added entries leave extra_mods, optional_mods and every requires
// list; replaced entries get their saved copies back.
void undo_resolution(settings::Settings& settings, const ResolutionUndo& undo);

// Blocking. Saves an undone resolution into settings.json: the merge's base is the resolution's
// own copy (what the file holds since the resolution was saved), so the entries it added leave
// the file too and the ones it replaced are restored; the player's other changes stay.
lib::Status save_undone_resolution(lib::AppState& state, const settings::Settings& resolved,
                                   const settings::Settings& undone);

}  // namespace mod_deps
