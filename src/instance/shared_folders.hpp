// Player folders shared by every game folder: worlds, resource packs, shader packs and schematics
// live once under <data>/player and each game folder links to them. Here a directory symbolic
// link stands in for the directory junction of the original platform.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace instance {

namespace fs = std::filesystem;

// The four linked names, in the order they are processed.
inline constexpr std::string_view kSharedFolderNames[] = {"saves", "resourcepacks", "shaderpacks", "schematics"};

struct LinkReport {
  std::vector<std::string> linked;
  std::vector<std::string> failed;
};

// <data>/player. Nothing is created.
fs::path shared_player_dir();

// Links the four names of `game_dir` to `shared_dir`/<name>. Never fails as a whole.
LinkReport link_shared_folders(const fs::path& game_dir, const fs::path& shared_dir, std::string_view label);

// Makes <game_dir>/<name> a link to `target`. A real folder there has its content moved into the
// target first (colliding names get " (<label>)" or " (<label> n)"), then it is removed (only when
// empty) and replaced by the link. A file or a link to somewhere else is left alone (io error,
// "not a directory" / "points somewhere else"); a dangling link is replaced.
lib::Status link_shared_folder(const fs::path& game_dir, const fs::path& target, std::string_view name,
                               std::string_view label);

// True when both paths resolve and their canonical forms are equal.
bool junction_points_to(const fs::path& link, const fs::path& target);

// Creates `link` as a link to the canonical form of `target` (which must exist); the link's
// parent folders are created. Never replaces anything already at `link`.
lib::Status create_junction(const fs::path& link, const fs::path& target);

// The name an entry moved into a folder where its own name is taken takes on its n-th try.
std::string collision_name(std::string_view name, bool regular_file, std::string_view label, int n);

}  // namespace instance
