// Carry-over of game settings: a drop being prepared takes options.txt (whole or merged key by
// key), servers.dat, hotbar.nbt, the enabled resource packs and the config folder from the other
// instance whose options.txt was written last. Nothing is deleted and nothing is reported.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace import {

namespace fs = std::filesystem;

// Carries the settings over into `instance_dir` (the folder of `drop_id`) from the newest other
// instance under `instances_dir`. Blocking; absorbs every failure.
void copy_game_settings(const fs::path& instances_dir, std::string_view drop_id, const fs::path& instance_dir);

// True for an options text of the old layout (numeric key codes, or no "version" line).
bool is_legacy_options(std::string_view text);
// The "file/" packs the first "resourcePacks:" line enables, without the prefix.
std::vector<std::string> enabled_file_packs(std::string_view text);
// A pack list with the "file/" entries whose pack is not present removed (compact JSON).
std::string filter_pack_list(std::string_view value, const std::set<std::string>& present);
// The merged options text: the instance's lines with the source's values, then the source's
// keys the instance lacks; CRLF line ends.
std::string merge_options(std::string_view instance_text, std::string_view source_text,
                          const std::set<std::string>& present);
// Copies the files of a tree that are missing or older in the target; links are passed over.
lib::Status copy_tree_newer(const fs::path& source, const fs::path& target);

}  // namespace import
