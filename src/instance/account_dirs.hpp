// Per-account game folders: instances/<drop>/accounts/<profile id>, seeded once with the
// account's settings from the drop it played last and linked to the shared folders every time.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "auth/store.hpp"
#include "core/result.hpp"
#include "paths/paths.hpp"
#include "util/copy_tree.hpp"

namespace instance {

namespace fs = std::filesystem;

// The files seeded into a new account folder, then the folder "config".
inline constexpr std::string_view kSeededFiles[] = {"options.txt", "servers.dat", "hotbar.nbt"};

// Creates (and on creation seeds) the account's game folder of the drop, links it to the shared
// player folders and to the drop's screenshots and xaero folders, and returns its path. Only the
// two id checks fail it (state: "Invalid version id: {}", "Invalid account id: {}"). Blocking.
lib::Result<fs::path> prepare_account_game_dir(std::string_view drop_id, std::string_view account_id);

// The active account's folder of the drop when it exists, else the instance folder. `store` is
// the loaded account store; one that failed to load counts as no active account.
fs::path active_account_game_dir(std::string_view drop_id, const lib::Result<auth::store::OnDisk>& store);

using paths::list_account_dirs;

}  // namespace instance
