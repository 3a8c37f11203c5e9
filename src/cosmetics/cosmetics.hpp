// The cosmetics file config/ostrel/cosmetics.json of a game folder: the player's loadout and
// piece options (kept as the in-game mod last wrote them) and the friends' loadouts (always
// the settings'). Both the launcher and the mod write it whole.
#pragma once
#include <filesystem>
#include <string>

#include "core/result.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace cosmetics {

// config/ostrel/cosmetics.json under a game folder.
std::filesystem::path cosmetics_path(const std::filesystem::path& game_dir);

// The text the launcher writes given the existing file's bytes (or none): keys sorted at every
// level, two-space indent, no line end after the closing brace.
std::string cosmetics_text(const std::optional<std::string>& existing, const settings::Settings& settings);

// Writes the file into a game folder (creating config/ostrel). Atomic: the mod polling the
// file never meets it half written.
lib::Status write_cosmetics_file(const std::filesystem::path& game_dir, const settings::Settings& settings);

// Every game folder the launcher keeps under `instances_dir`: for each instance folder, its
// per-account folders and then the folder itself.
std::vector<std::filesystem::path> game_dirs(const std::filesystem::path& instances_dir);

// write_cosmetics_file into each of game_dirs(instances_dir); failures are skipped. Blocking.
void write_all_cosmetics_files(const std::filesystem::path& instances_dir, const settings::Settings& settings);

// Registers on the state that every saved settings record rewrites the cosmetics file of each
// game folder under the instances folder of the moment.
void follow_saved_settings(lib::AppState& state);

}  // namespace cosmetics
