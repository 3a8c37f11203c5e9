/*
 * Finds the vanilla game folder with the newest options.txt and copies its worlds into a store
 * that the instances share. Candidates come from the home folder and the launcher's profile file;
 * the chosen one goes to world_sweep, which links the instance folders first and then calls
 * copy_worlds. copy_worlds holds a file lock from reading the record until it is written back, so
 * two callers do not lose each other's names. Filesystem errors mostly end as an empty or shorter
 * result, not as an exception.
 */
#include "import/locate.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "import/foreign.hpp"
#include "instance/shared_folders.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "util/copy_tree.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace import {

namespace {

constexpr std::uint64_t kRecordCap = 16 * 1024 * 1024;

bool is_dir_following(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// lstat looks at the link itself, so a link whose target is gone counts as well.
bool is_link(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Real (not linked) folders of `dir` whose names are safe text, in listing order.
std::vector<std::string> real_safe_folders(const fs::path& dir, bool* listed = nullptr) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (listed) *listed = !ec;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code sec;
    // symlink_status does not follow links, so a link to a folder fails the folder check below and
    // is passed over.
    fs::file_status s = it->symlink_status(sec);
    if (sec || !fs::is_directory(s)) continue;
    std::string name = it->path().filename().string();
    if (!util::valid_utf8(name) || !paths::is_safe_name(name)) continue;
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace

std::vector<fs::path> vanilla_candidates(const fs::path& roaming) {
  const fs::path dot = roaming / ".minecraft";
  std::vector<fs::path> out{dot};
  auto read = read_foreign_json(dot / "launcher_profiles.json");  // std::map: keys in byte order
  // Without a readable profile file the default folder remains as the one candidate.
  if (!read || !read->is_object()) return out;
  nlohmann::json& doc = *read;
  auto profiles = doc.find("profiles");
  if (profiles == doc.end() || !profiles->is_object()) return out;
  for (const auto& [key, value] : profiles->items()) {
    if (!value.is_object()) continue;
    auto dir = value.find("gameDir");
    if (dir == value.end() || !dir->is_string()) continue;
    // An empty or relative folder would be read against whatever folder the launcher runs in.
    fs::path p(dir->get<std::string>());
    if (!p.empty() && p.is_absolute()) out.push_back(std::move(p));
  }
  return out;
}

fs::file_time_type options_mtime(const fs::path& game_dir) {
  std::error_code ec;
  auto t = fs::last_write_time(game_dir / "options.txt", ec);
  // The epoch ranks a folder without options.txt behind one whose file was written later than
  // 1970, yet keeps it eligible when nothing better exists.
  if (ec) return fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{});
  return t;
}

std::optional<fs::path> pick_vanilla_install(const std::vector<fs::path>& candidates) {
  std::optional<fs::path> best;
  fs::file_time_type best_time;
  for (const fs::path& c : candidates) {
    if (c.empty() || !is_dir_following(c)) continue;
    auto t = options_mtime(c);
    // With write times 5, 9, 9 the third candidate is chosen. The test for an empty best comes
    // first because best_time means nothing until a candidate has been taken.
    if (!best || t >= best_time) {
      best = c;
      best_time = t;
    }
  }
  return best;
}

std::optional<fs::path> locate_vanilla_install() {
  // The official launcher keeps its folder in the home folder on Linux.
  auto home = paths::home_folder();
  if (!home) return std::nullopt;
  return pick_vanilla_install(vanilla_candidates(*home));
}

std::optional<std::uint64_t> free_bytes(const fs::path& dir) {
  struct statvfs st {};
  if (::statvfs(dir.c_str(), &st) != 0) return std::nullopt;
  // f_bavail counts the blocks open to unprivileged users in units of f_frsize: 1000 blocks of
  // 4096 bytes give 4096000. The cast widens the count before the multiplication.
  return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

std::uint64_t tree_bytes(const fs::path& dir) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // is_regular_file follows links, so the second test is what keeps linked files out of the sum.
    if (it->is_regular_file(sec) && !it->is_symlink(sec)) total += it->file_size(sec);
  }
  return total;
}

std::vector<std::string> list_worlds(const fs::path& game_dir) {
  const fs::path saves = game_dir / "saves";
  std::vector<std::string> out;
  for (std::string& name : real_safe_folders(saves)) {
    std::error_code ec;
    // The folder must not be a link, but level.dat may be one, since is_regular_file follows it.
    if (is_link(saves / name) || !fs::is_regular_file(saves / name / "level.dat", ec)) continue;
    out.push_back(std::move(name));
  }
  // Directory listing order is unspecified; sorting makes the result the same on each call.
  std::sort(out.begin(), out.end());
  return out;
}

std::set<std::string> read_swept_record(const fs::path& file) {
  std::set<std::string> out;
  auto text = util::read_regular_file(file, kRecordCap);
  if (!text) return out;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return out;
  for (const auto& e : doc) {
    // One element that is not a string voids the whole record, including the names gathered before
    // it.
    if (!e.is_string()) return {};
    out.insert(e.get<std::string>());
  }
  return out;
}

std::string swept_record_text(const std::set<std::string>& names) {
  nlohmann::json a = nlohmann::json::array();
  for (const std::string& n : names) a.push_back(n);
  // The replace handler writes U+FFFD for bytes that are not UTF-8, where the default handler
  // would throw.
  return a.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::uint32_t copy_worlds(const fs::path& game_dir, const fs::path& store, const fs::path& record,
                          bool skip_recorded, const FreeSpace& free_space) {
  // The start-up sweep and a settings import may run at once on the same store and record (in
  // this process or another): they take turns on a lock file beside the record.
  std::error_code ec;
  // This comes before the lock: in the sweep and the settings import the record lies in the
  // store's parent folder, so creating the store also makes the place for the lock file.
  fs::create_directories(store, ec);
  if (ec) return 0;
  fs::path lock_path = record;
  lock_path += ".lock";
  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return 0;
  // Closes the descriptor on every return below, which also lets go of the lock.
  struct Unlock {
    int fd;
    ~Unlock() { ::close(fd); }
  } unlock{lock_fd};
  while (::flock(lock_fd, LOCK_EX) != 0)
    if (errno != EINTR) return 0;
  std::set<std::string> names = read_swept_record(record);
  // Names are added and not removed from here on, so a changed size is enough to tell that the
  // record needs writing.
  const std::size_t read_count = names.size();
  std::uint32_t copied = 0;
  for (const std::string& name : list_worlds(game_dir)) {
    // The sweep skips recorded names, so a world once brought over and since removed from the
    // store does not come back at the next start. The settings import passes false and copies it
    // again.
    if (skip_recorded && names.contains(name)) continue;
    // A world of the same name in the store is not overwritten or compared; it is recorded as
    // brought over.
    if (fs::exists(store / name, ec)) {
      names.insert(name);
      continue;
    }
    // A world larger than the free space of the store is left for a later sweep or import.
    const std::uint64_t need = tree_bytes(game_dir / "saves" / name);
    // When the free space cannot be read the copy is tried anyway. A world that needs exactly the
    // free bytes also passes.
    if (auto avail = free_space(store); avail && need > *avail) {
      std::fprintf(stderr, "player data: world %s skipped: it needs %llu bytes, %llu are free\n", name.c_str(),
                   static_cast<unsigned long long>(need), static_cast<unsigned long long>(*avail));
      continue;
    }
    if (util::copy_dir_tree(game_dir / "saves" / name, store / name).ok()) {
      names.insert(name);
      ++copied;
    } else {
      // A partial folder left here would pass the exists check on the next run and be recorded as
      // complete.
      fs::remove_all(store / name, ec);  // no half-copied world stays in the store
    }
  }
  // A failed write is tolerated: the copied worlds are in the store, and the next run finds them
  // there and records them then.
  if (names.size() != read_count) (void)util::write_file_atomic(record, swept_record_text(names));
  return copied;
}

// The linking runs for the instances even when no vanilla folder was found; the sweep alone
// depends on it. Failures to link are gathered first and logged after the loop, one line for each
// instance.
void world_sweep(const fs::path& data_dir, const std::optional<fs::path>& vanilla) {
  const fs::path shared = data_dir / "player";
  std::vector<std::pair<std::string, std::vector<std::string>>> kept;
  for (const std::string& name : real_safe_folders(data_dir / "instances")) {
    auto report = instance::link_shared_folders(data_dir / "instances" / name, shared, name);
    kept.emplace_back(name, std::move(report.failed));
  }
  for (const auto& [name, failed] : kept) {
    if (failed.empty()) continue;
    std::string names;
    for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
    std::fprintf(stderr, "player data: %s keeps its own %s (in use, or its own link)\n", name.c_str(), names.c_str());
  }
  if (!vanilla) return;
  std::uint32_t n = copy_worlds(*vanilla, shared / "saves", shared / "worlds-swept.json", true);
  if (n != 0) std::fprintf(stderr, "player data: %u vanilla world(s) swept into the shared store\n", n);
}

void world_sweep_thread() { world_sweep(paths::data_dir(), locate_vanilla_install()); }

}  // namespace import
