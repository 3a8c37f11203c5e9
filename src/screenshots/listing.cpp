/*
 * Gathers the screenshots shown to the page: old cached previews are pruned first, then the
 * folders from screenshot_dirs are read one after another, filtered, deduplicated by resolved path
 * and sorted. A folder that can't be opened or an entry that can't be examined is skipped, so one
 * bad item doesn't hide the rest. The set of seen paths spans all folders of a call.
 */
#include "screenshots/listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unordered_set>

#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "screenshots/folders.hpp"
#include "screenshots/thumbs.hpp"

namespace screenshots {

util::json::Json to_json(const ScreenshotEntry& e) {
  util::json::Json j = util::json::Json::object();
  j["path"] = e.path;
  j["name"] = e.name;
  j["drop_id"] = e.drop_id;
  j["size"] = e.size;
  j["modified"] = e.modified;
  return j;
}

void sort_entries(std::vector<ScreenshotEntry>& entries) {
  // Entries equal in both time and name, as from two folders, keep the order they were read in.
  std::stable_sort(entries.begin(), entries.end(), [](const ScreenshotEntry& a, const ScreenshotEntry& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name > b.name;  // std::string compares bytes as unsigned char
  });
}

namespace {

void prune_thumbnails() {
  fs::path dir = thumbnail_dir();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  struct timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st{};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Whole seconds of age, the fraction dropped; a time in the future never deletes.
    std::int64_t ns_now = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    std::int64_t ns_then = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    if (ns_now < ns_then) continue;
    // Integer division drops the fraction: an age of 2,592,000.9 seconds counts as 2,592,000 and
    // the file is kept.
    if ((ns_now - ns_then) / 1'000'000'000 > kThumbMaxAge) ::unlinkat(::dirfd(d), e->d_name, 0);  // a folder stays
  }
  ::closedir(d);
}

std::string key_of(const fs::path& p) {
  char* r = ::realpath(p.c_str(), nullptr);
  // A path that can't be resolved still gets a key, tidied as text only.
  if (!r) return fs::path(p).lexically_normal().string();
  std::string out(r);
  std::free(r);
  return out;
}

}  // namespace

std::vector<ScreenshotEntry> list_screenshots(const std::optional<std::string>& drop) {
  prune_thumbnails();
  std::vector<ScreenshotEntry> list;
  std::unordered_set<std::string> seen;
  for (const ScreenshotDir& pair : screenshot_dirs(paths::instances_dir(), drop)) {
    DIR* d = ::opendir(pair.folder.c_str());
    if (!d) continue;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (!has_png_extension(name) || !valid_utf8(name)) continue;
      struct stat st{};
      // A symbolic link is judged as the link itself, so it is left out.
      if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
      fs::path full = pair.folder / name;
      // When two folders lead to the same file, the first one read gives the entry its path and
      // drop_id.
      if (!seen.insert(key_of(full)).second) continue;
      list.push_back({full.string(), name, pair.drop_id, static_cast<std::uint64_t>(st.st_size), unix_seconds(st.st_mtim)});
    }
    ::closedir(d);
  }
  sort_entries(list);
  return list;
}

}  // namespace screenshots
