/*
 * Replaces folders inside a game folder by symbolic links to one shared place and carries over
 * what was already there. link_shared_folders runs link_shared_folder for the names in turn; that
 * function looks at what stands at the link's place and then creates, keeps, renews or refuses. A
 * real folder is emptied by move_content before it is removed, so an entry that cannot be moved
 * keeps the folder in place and the name is reported as failed.
 */
#include "instance/shared_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "paths/paths.hpp"
#include "util/fs.hpp"

namespace instance {

namespace {

lib::CommandError exists_error(std::string_view message) { return lib::CommandError::io(std::string(message)); }

// Moves `from` to `to` unless something already is at `to`; never overwrites.
bool rename_noreplace(const fs::path& from, const fs::path& to) {
  // The kernel tests and renames in one step, so an entry that appears at `to` after the caller's
  // checks is not overwritten. A move to another file system fails as well.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool exists_following(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

bool exists_at_all(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// Moves each entry of `dir` into `target`; what cannot move stays.
void move_content(const fs::path& dir, const fs::path& target, std::string_view label) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path source = it->path();
    const std::string name = source.filename().string();
    std::string dest = name;
    if (exists_following(target / name)) {
      struct stat st {};
      bool regular = ::lstat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode);
      dest = name;
      for (int n = 1; n <= 99; ++n) {
        std::string candidate = collision_name(name, regular, label, n);
        if (!exists_following(target / candidate)) {
          dest = candidate;
          break;
        }
      }
    }
    // Catches two cases: the 99 candidates were all taken and `dest` is still the plain name, or a
    // dangling link holds the name, which exists_following does not see.
    if (exists_at_all(target / dest)) continue;
    rename_noreplace(source, target / dest);  // a refused move leaves the entry where it was
  }
}

}  // namespace

fs::path shared_player_dir() { return paths::data_dir() / "player"; }

std::string collision_name(std::string_view name, bool regular_file, std::string_view label, int n) {
  std::string_view stem = name, ext;
  // With the label "x", the file "map.zip" becomes "map (x).zip" on try 1 and "map (x 2).zip" on
  // try 2, while a folder "v1.2" becomes "v1.2 (x)". A leading dot starts no extension, so ".cfg"
  // becomes ".cfg (x)".
  if (regular_file && name != "..") {
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot != 0) {
      stem = name.substr(0, dot);
      ext = name.substr(dot + 1);
    }
  }
  std::string out(stem);
  out += " (";
  out += label;
  if (n >= 2) out += " " + std::to_string(n);
  out += ")";
  // The second half keeps a trailing dot: the file "a." becomes "a (x).".
  if (!ext.empty() || (regular_file && stem.size() < name.size())) {
    out += ".";
    out += ext;
  }
  return out;
}

bool junction_points_to(const fs::path& link, const fs::path& target) {
  std::error_code ec1, ec2;
  fs::path a = fs::canonical(link, ec1);
  fs::path b = fs::canonical(target, ec2);
  return !ec1 && !ec2 && a == b;
}

lib::Status create_junction(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  if (link.has_parent_path()) {
    fs::create_directories(link.parent_path(), ec);
    if (ec) return lib::fail(util::io_error(ec));
  }
  // A relative target stored in a link would be resolved from the link's own folder, so the
  // absolute form is stored.
  fs::path canonical = fs::canonical(target, ec);
  if (ec) return lib::fail(util::io_error(ec));
  if (::symlink(canonical.c_str(), link.c_str()) != 0)
    return lib::fail(lib::CommandError::io("linking the folder: " + std::system_category().message(errno)));
  return {};
}

lib::Status link_shared_folder(const fs::path& game_dir, const fs::path& target, std::string_view name,
                               std::string_view label) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return lib::fail(util::io_error(ec));
  const fs::path link = game_dir / std::string(name);
  struct stat st {};
  // lstat looks at the link itself, so a dangling link counts as present and reaches the branch
  // below.
  if (::lstat(link.c_str(), &st) != 0) return create_junction(link, target);
  if (S_ISLNK(st.st_mode)) {
    if (junction_points_to(link, target)) return {};
    // A link whose target is gone is ours to renew; one that leads somewhere real is not.
    if (!exists_following(link) && ::unlink(link.c_str()) == 0) return create_junction(link, target);
    return lib::fail(exists_error("points somewhere else"));
  }
  if (!S_ISDIR(st.st_mode)) return lib::fail(exists_error("not a directory"));
  move_content(link, target, label);
  // Refuses while entries remain. What was moved already stays in the target, and a later call
  // tries the rest again.
  if (::rmdir(link.c_str()) != 0) return lib::fail(util::io_error_errno(errno));
  return create_junction(link, target);
}

LinkReport link_shared_folders(const fs::path& game_dir, const fs::path& shared_dir, std::string_view label) {
  LinkReport report;
  for (std::string_view name : kSharedFolderNames) {
    auto status = link_shared_folder(game_dir, shared_dir / std::string(name), name, label);
    (status.ok() ? report.linked : report.failed).emplace_back(name);
  }
  return report;
}

}  // namespace instance
