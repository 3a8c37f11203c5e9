// Temp files a killed run left: the atomic writer's hidden ".{name}.{hex}.tmp" copies (and the
// key maker's of the same form) in the folders the launcher writes them in. Each is a whole or
// partial copy of a file the writer meant to rename into place; none is ever read again, and
// some hold secrets (the key, the account store), so they go at the next start.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace lib {

// When this process started (read before main runs): a temp file changed before it belongs to
// an earlier run; this run's writers only make newer ones.
std::chrono::system_clock::time_point process_start();

// The folders the launcher's writers put temp files in: the data folder, the cache and its
// folders, the crash reports, the skin library, the player folder, the asset indexes, the key
// folder, and per instance its folder, mods, config and config/ostrel, the same for each
// account's game folder. Links are never entered.
std::vector<std::filesystem::path> temp_file_folders();

// Removes the launcher's own temp files changed before `before` from those folders (nothing
// else: other names, links, folders and other users' files stay). Returns how many went.
std::size_t sweep_leftover_temps(std::chrono::system_clock::time_point before);

}  // namespace lib
