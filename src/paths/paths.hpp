// The data folder and the paths built under it.
//
// Start-up order (the shell, after it holds the single-instance lock):
//   1. paths::run_rebrand_moves()  — moves a former installation's data to the current names and
//      fixes the data folder for the process (see paths/rebrand.hpp);
//   2. everything else (settings, analytics, commands) may then call paths::data_dir().
// Nothing may call paths::data_dir() before step 1, or a former data folder that step 1 would have
// moved stays the data folder of this run.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace paths {

namespace fs = std::filesystem;

// Reverse-domain identifiers under which the desktop shell keeps its own per-user data (the web
// view's among it): a folder of that name in the roaming and in the local application data.
inline constexpr std::string_view app_identifier = "dev.ostrel.launcher";
inline constexpr std::string_view former_app_identifier = "dev.brunde.launcher";

// Roaming application data: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share
// (the home folder from the password database when HOME is unset). Nothing when neither exists.
// Asked afresh on every call.
std::optional<fs::path> roaming_folder();
// The user's home folder: $HOME, else the password database's entry.
std::optional<fs::path> home_folder();
// Local application data: on Linux the same XDG data home.
std::optional<fs::path> local_folder();

// roaming_folder(), or the end of the process with "no config dir on this system".
fs::path roaming_app_data();
fs::path local_app_data();

// The data folder, fixed for the process at its first call ("ostrel" under roaming application
// data, or the former product's folder while that one could not be moved). Ends the process with
// "no config dir on this system" when there is no roaming application data.
const fs::path& data_dir();

// <data>/instances.
fs::path instances_dir();
// <data>/instances/<version id>/accounts. Checks nothing.
fs::path account_dir_path(std::string_view version_id);
// The folder the game runs in for this version and account: the account's own folder under the
// instance when it exists as a directory (links followed), else the instance folder. Both parts
// must already have passed is_safe_name; they are joined unchanged.
fs::path account_game_dir(std::string_view version_id, const std::optional<std::string_view>& account_id);

// Every folder (links followed) in <instance_dir>/accounts, in listing order.
std::vector<fs::path> list_account_dirs(const fs::path& instance_dir);

// Ends the process with a fatal message on standard error (exit status 101).
[[noreturn]] void fatal(std::string_view message);

}  // namespace paths
