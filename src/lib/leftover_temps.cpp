#include "lib/leftover_temps.hpp"

#include <sys/stat.h>
#include <time.h>

#include "instance/shared_folders.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "platform/protected_data.hpp"
#include "skin/library.hpp"
#include "util/fs.hpp"

namespace lib {

namespace fs = std::filesystem;

namespace {

// The clock file times are taken from: a file made after this read is never older than it.
std::chrono::system_clock::time_point coarse_now() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &ts);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(ts.tv_sec) +
                                                                      std::chrono::nanoseconds(ts.tv_nsec)));
}

const std::chrono::system_clock::time_point started_at = coarse_now();

// A folder of this user, not a link.
bool own_folder(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The folders directly inside `dir` with safe names (links and other users' folders left out).
std::vector<fs::path> own_subfolders(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (paths::is_safe_name(it->path().filename().string()) && own_folder(it->path())) out.push_back(it->path());
  return out;
}

// A game folder and the folders inside it that the launcher writes settings into; a link on the
// way ends the walk there.
void add_game_folder(std::vector<fs::path>& out, const fs::path& game) {
  out.push_back(game);
  if (!own_folder(game / "config")) return;
  out.push_back(game / "config");
  out.push_back(game / "config" / "ostrel");
}

}  // namespace

std::chrono::system_clock::time_point process_start() { return started_at; }

std::vector<fs::path> temp_file_folders() {
  const fs::path data = paths::data_dir();
  std::vector<fs::path> out = {data, paths::cache_dir()};
  for (const fs::path& p : own_subfolders(paths::cache_dir())) out.push_back(p);
  out.push_back(data / "crashes");
  out.push_back(skin::library_dir());
  out.push_back(instance::shared_player_dir());
  out.push_back(paths::assets_dir() / "indexes");
  if (auto key = platform::protection_key_path()) out.push_back(key->parent_path());
  for (const fs::path& drop : own_subfolders(paths::instances_dir())) {
    add_game_folder(out, drop);
    out.push_back(drop / "mods");
    if (own_folder(drop / "accounts"))
      for (const fs::path& account : own_subfolders(drop / "accounts")) add_game_folder(out, account);
  }
  return out;
}

std::size_t sweep_leftover_temps(std::chrono::system_clock::time_point before) {
  std::size_t removed = 0;
  for (const fs::path& dir : temp_file_folders())
    if (own_folder(dir)) removed += util::sweep_own_temps(dir, before);
  return removed;
}

}  // namespace lib
