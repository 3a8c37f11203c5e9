/*
 * Prepares a game folder for each account inside a drop, and picks the folder of the active
 * account. A new folder is first seeded with settings, from the same account in another drop or
 * else from the instance folder, and then its shared folders are linked. A folder that existed
 * before is not seeded again, so its settings stay, but the linking is repeated on each call.
 */
#include "instance/account_dirs.hpp"

#include <sys/stat.h>

#include <optional>
#include <system_error>

#include "instance/shared_folders.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "util/fs.hpp"

namespace instance {

namespace {

bool is_dir_following(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The account's folder in the drop it played most recently (by options.txt's write time), or
// the instance folder itself.
fs::path seed_source(const fs::path& instance, const fs::path& own_folder, const std::string& account) {
  std::error_code ec;
  fs::directory_iterator it(instance.parent_path(), ec), end;
  if (ec) return instance;
  std::optional<fs::path> best;
  fs::file_time_type best_time;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    fs::path candidate = it->path() / "accounts" / account;
    // Both paths are normalised as text, so that a different spelling such as a/./b still matches
    // a/b and the new folder is not taken as its own source.
    if (candidate.lexically_normal() == own_folder.lexically_normal()) continue;
    std::error_code tec;
    auto time = fs::last_write_time(candidate / "options.txt", tec);
    // A drop in which this account has no readable options.txt cannot be the source.
    if (tec) continue;
    // On equal times the first one listed stays.
    if (!best || time > best_time) {
      best = candidate;
      best_time = time;
    }
  }
  return best ? *best : instance;
}

// Copies what the source has and ignores failures, so a missing file or config folder leaves a gap
// and does not stop the preparation.
void seed(const fs::path& folder, const fs::path& source) {
  for (std::string_view file : kSeededFiles) {
    std::error_code ec;
    fs::path from = source / std::string(file);
    if (fs::is_regular_file(from, ec)) (void)util::copy_file_keep_time(from, folder / std::string(file));
  }
  if (is_dir_following(source / "config")) (void)util::copy_dir_tree(source / "config", folder / "config");
}

}  // namespace

lib::Result<fs::path> prepare_account_game_dir(std::string_view drop_id, std::string_view account_id) {
  // Both ids become parts of a path below, so they are checked before one is built.
  if (!paths::is_safe_name(drop_id)) return lib::fail(lib::CommandError::state("Invalid version id: " + std::string(drop_id)));
  if (!paths::is_safe_name(account_id))
    return lib::fail(lib::CommandError::state("Invalid account id: " + std::string(account_id)));
  const std::string drop(drop_id), account(account_id);
  const fs::path instance = paths::instances_dir() / drop;
  const fs::path folder = instance / "accounts" / account;
  // Must be asked before create_directories, after which a new folder could not be told from an
  // old one.
  const bool existed = is_dir_following(folder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return folder;
  if (!existed) seed(folder, seed_source(instance, folder, account));
  (void)link_shared_folders(folder, shared_player_dir(), drop);
  (void)link_shared_folder(folder, instance / "screenshots", "screenshots", drop);
  (void)link_shared_folder(folder, instance / "xaero", "xaero", drop);
  return folder;
}

fs::path active_account_game_dir(std::string_view drop_id, const lib::Result<auth::store::OnDisk>& store) {
  // The active id counts if an account in the store has it. A store that failed to load, no active
  // id, or an id without an account falls through to the path without an account.
  if (store.ok() && store->active) {
    for (const auth::Account& a : store->accounts)
      if (a.profile.id == *store->active) return paths::account_game_dir(drop_id, std::string_view(*store->active));
  }
  return paths::account_game_dir(drop_id, std::nullopt);
}

}  // namespace instance
