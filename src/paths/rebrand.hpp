// The one-time move of the former product's (Brunde's) data to the current names. Every step is
// guarded by a test that only a former name still in place passes, so the moves run on every
// start and change nothing on an installation that was brought over already. Failures are
// silent (except the two lines of move_former_data_dir): what failed stays, the next start
// tries again.
//
// Call order at start-up, after the single-instance lock and before anything reads the data
// folder: run_rebrand_moves() does it all:
//   1. move_former_data_dir(roaming)
//   2. migrate_webview_dirs()
//   3. the first paths::data_dir()
//   4. migrate_rebrand_files(data_dir, former unless it is the data folder)
// All four are skipped when there is no roaming application data.
#pragma once
#include <filesystem>
#include <optional>

namespace paths {

// Runs the whole move in the order above. Returns at once when there is no roaming folder
// (the later first use of data_dir() then ends the process).
void run_rebrand_moves();

namespace rebrand {

namespace fs = std::filesystem;

// The data folder that this roaming folder implies: <roaming>/ostrel when it exists (of any
// kind), else <roaming>/brunde when that is a directory, else <roaming>/ostrel.
fs::path plan_data_dir(const fs::path& roaming);
// Renames <roaming>/brunde to <roaming>/ostrel when plan_data_dir chooses the former folder.
// Logs "rebrand: moved {} → {}" or "rebrand: {} stays for now ({})".
void move_former_data_dir(const fs::path& roaming);
// Moves the shell's folders named after the former identifier to the current identifier, in
// the roaming and the local application data.
void migrate_webview_dirs();
// Renames old to new when old exists and new does not (links are not followed: a link counts
// as present). Nothing is reported.
void move_if_absent(const fs::path& old_path, const fs::path& new_path);
// Renames, deletes, re-points and rewrites what lies inside the data folder.
void migrate_rebrand_files(const fs::path& data, const std::optional<fs::path>& former);

// The steps of migrate_rebrand_files for one game folder.
void retarget_player_links(const fs::path& game_dir, const fs::path& data, const fs::path& former);
void move_config_folder(const fs::path& game_dir);
void rewrite_key_bindings(const fs::path& game_dir);

// Two paths are equal when their bytes are, or else their components one by one.
bool same_path(const fs::path& a, const fs::path& b);

}  // namespace rebrand
}  // namespace paths
