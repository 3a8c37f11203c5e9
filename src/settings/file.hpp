// settings.json in the data folder: read tolerantly (a missing or broken file means the
// defaults), written whole in the pretty layout through a temp file and a rename.
//
// No cache: each operation loads its own copy. Every change goes through update(), which reads
// the file as it is now under the settings lock, applies the change and saves (only when the
// record changed; a failed save is its failure), so that two changes made at once are applied one
// after the other instead of one erasing the other:
//
//   auto saved = settings::update(state, [&](settings::Settings& s) -> lib::Status {
//     ...change s...
//     return {};
//   });
//
// All of these do blocking file work: call them on the blocking pool (lib::run_blocking).
#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/result.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace settings {

// <data>/settings.json, built afresh on each call.
std::filesystem::path settings_path();
// Where save() keeps a settings.json that could not be read before replacing it.
std::filesystem::path settings_backup_path();

// The stored settings; the default record whenever the file is missing, unreadable or invalid.
Settings load();
// Reads the record from JSON text: optional white space, one record, optional white space.
lib::Result<Settings> parse_settings(std::string_view bytes);
// Writes the whole record (creating the data folder when needed). A settings.json that is there
// but cannot be read as settings is first copied to settings.json.bad, so a broken file is never
// lost to the save. io errors carry the system's description.
lib::Status save(const Settings& s);
// The text save() writes: two-space indent, all twenty keys in order, no final line break.
std::string pretty_text(const Settings& s);

// Takes a curated mod the player removed back in: drops every copy of `slug` from removed_mods
// and switches it on in optional_mods. False (nothing changed) when it was not removed.
bool restore_curated_mod(Settings& s, std::string_view slug);

// The one read-modify-write of settings.json: under the AppState's settings lock, loads the stored record,
// applies `change` to it and saves it; returns the saved record. A change that fails saves
// nothing and its error is the result; so is a save that fails. A change that leaves the record
// as it was writes nothing, unless `always` (set_settings stores what the page sent in any case).
using Change = std::function<lib::Status(Settings&)>;
enum class Save { when_changed, always };
lib::Result<Settings> update(lib::AppState& state, const Change& change, Save when = Save::when_changed);

}  // namespace settings
