// The player's existing vanilla game folder and the start-up sweep of its worlds into the
// shared world store (<data>/player/saves), with the record of worlds already brought over.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace import {

namespace fs = std::filesystem;

// The candidate game folders under a parent folder (the home folder): ".minecraft", then the
// absolute "gameDir" texts of the official launcher's profiles in key order.
std::vector<fs::path> vanilla_candidates(const fs::path& roaming);
// Of the candidates that are folders, the one whose options.txt was written last (a later
// candidate wins a tie). Nothing when none is a folder.
std::optional<fs::path> pick_vanilla_install(const std::vector<fs::path>& candidates);
// pick_vanilla_install over the candidates under this user's home folder.
std::optional<fs::path> locate_vanilla_install();
// The last-write time of <game_dir>/options.txt, or the epoch when it cannot be read.
fs::file_time_type options_mtime(const fs::path& game_dir);

// The world folder names of <game_dir>/saves (real folders with a level.dat file, safe names),
// sorted by byte order.
std::vector<std::string> list_worlds(const fs::path& game_dir);

// The swept-worlds record: a sorted JSON array of names; anything else reads as empty.
std::set<std::string> read_swept_record(const fs::path& file);
std::string swept_record_text(const std::set<std::string>& names);

// Copies the game folder's worlds that the store lacks into the store and records them; with
// skip_recorded, recorded names are passed over even when the store lacks them. Returns the
// number copied. Calls are serialised: the sweep and an import share the store. A world larger
// than `free_space` of the store says is skipped with a log line.
using FreeSpace = std::function<std::optional<std::uint64_t>(const fs::path&)>;
std::optional<std::uint64_t> free_bytes(const fs::path& dir);
std::uint32_t copy_worlds(const fs::path& game_dir, const fs::path& store, const fs::path& record,
                          bool skip_recorded, const FreeSpace& free_space = free_bytes);

// Links every instance folder's shared folders, then sweeps the vanilla worlds. `data_dir` is
// the launcher's data folder; `vanilla` the located vanilla folder, if any. Log lines go to
// standard error.
void world_sweep(const fs::path& data_dir, const std::optional<fs::path>& vanilla);

// The body of the start-up thread: world_sweep over this user's data folder.
void world_sweep_thread();

}  // namespace import
