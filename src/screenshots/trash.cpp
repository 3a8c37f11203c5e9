/*
 * Moves screenshots into the trash in stages: check all paths, check their folders again, open the
 * trash, compare devices, then move. No file moves until these checks have passed for the whole
 * request, so a refusal there leaves every file in place. The moves name files relative to
 * directory descriptors opened earlier and don't resolve full paths again. Each move writes its
 * .trashinfo first and removes it if the rename fails.
 */
#include "screenshots/trash.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>

#include <fmt/format.h>

#include "paths/paths.hpp"
#include "screenshots/files.hpp"
#include "screenshots/folders.hpp"

namespace screenshots {

namespace {

lib::Unexpected move_error(std::string_view detail) {
  return lib::fail(lib::CommandError::state(fmt::format("Couldn't move to the Recycle Bin — {}", detail)));
}

std::string errno_text(int err) { return fmt::format("{} (errno {})", std::strerror(err), err); }

// The result of mkdirat is ignored, since the folder may already exist; the open decides. It
// refuses a symbolic link or a plain file under that name.
Fd open_or_make_dir(int parent, const char* name) {
  ::mkdirat(parent, name, 0700);
  return Fd(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string deletion_date() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

bool write_all(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the rest is offered again; an interrupted call is
  // repeated.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string trash_path_encode(std::string_view path) {
  std::string out;
  // Works on bytes, not characters: a space becomes %20 and é in UTF-8 becomes %C3%A9. The
  // unsigned type keeps bytes above 127 from turning negative.
  for (unsigned char c : path) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == '/';
    if (keep) out += static_cast<char>(c);
    else out += fmt::format("%{:02X}", c);
  }
  return out;
}

lib::Result<std::uint64_t> delete_to_trash(const std::vector<std::string>& requested) {
  if (requested.empty()) return std::uint64_t{0};

  // 1. Every path passes the check; the first refusal ends the request with nothing moved.
  std::vector<CheckedShot> shots;
  std::set<std::string> seen;
  for (const std::string& p : requested) {
    OSTREL_TRY(CheckedShot shot, check_screenshot_path(p));
    // The same file twice would make the second move fail after the first: it is moved once.
    if (seen.insert(shot.canonical.string()).second) shots.push_back(std::move(shot));
  }

  // 2. Each folder is resolved again and must still be the folder that was checked, inside an
  //    owned folder, and the entry must still be the plain file (not a link put in its place).
  for (const CheckedShot& s : shots) {
    fs::path parent = s.canonical.parent_path();
    char* r = ::realpath(parent.c_str(), nullptr);
    if (!r) return move_error(s.canonical.string());
    fs::path again(r);
    std::free(r);
    struct stat held{}, now{}, entry{};
    // Path and identity must both match: a folder swapped for another under the same path has a
    // different device and inode pair.
    if (again != fd_path(s.dir.get()) || !in_owned_folder(again / s.name) || ::fstat(s.dir.get(), &held) != 0 ||
        ::stat(again.c_str(), &now) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino)
      return move_error(s.canonical.string());
    if (::fstatat(s.dir.get(), s.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(entry.st_mode))
      return move_error(s.canonical.string());
  }

  // 3. The trash of the data home, on the same file system as every file (a move never copies).
  fs::path home = paths::roaming_app_data();
  Fd home_fd(::open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!home_fd.valid()) return move_error(errno_text(errno));
  Fd trash = open_or_make_dir(home_fd.get(), "Trash");
  if (!trash.valid()) return move_error(errno_text(errno));
  Fd files = open_or_make_dir(trash.get(), "files");
  Fd info = open_or_make_dir(trash.get(), "info");
  if (!files.valid() || !info.valid()) return move_error(errno_text(errno));
  struct stat files_st{};
  if (::fstat(files.get(), &files_st) != 0) return move_error(errno_text(errno));
  for (const CheckedShot& s : shots) {
    struct stat st{};
    if (::fstat(s.dir.get(), &st) != 0) return move_error(errno_text(errno));
    // A rename can't cross file systems, so one file elsewhere refuses the request before any has
    // moved.
    if (st.st_dev != files_st.st_dev) return move_error(s.canonical.string() + " is on another drive than the trash");
  }

  // 4. The moves: a trash name is reserved by creating its .trashinfo exclusively.
  const std::string date = deletion_date();
  for (const CheckedShot& s : shots) {
    std::string stem = file_stem(s.name), ext = s.name.substr(stem.size());
    std::string trashed, info_name;
    Fd info_fd;
    for (int n = 1; n < 10000 && !info_fd.valid(); ++n) {
      // For a stem a and ending .png the names tried are a.png, a.2.png, a.3.png and so on up to
      // a.9999.png.
      trashed = n == 1 ? s.name : fmt::format("{}.{}{}", stem, n, ext);
      info_name = trashed + ".trashinfo";
      struct stat st{};
      // A file can sit in files/ without a .trashinfo, so both places must be free.
      if (::fstatat(files.get(), trashed.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      info_fd = Fd(::openat(info.get(), info_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      // EEXIST means the name is already reserved and the next number is tried; other errors end
      // the request.
      if (!info_fd.valid() && errno != EEXIST) return move_error(errno_text(errno));
    }
    if (!info_fd.valid()) return move_error("the trash has no free name for " + s.name);
    std::string text = fmt::format("[Trash Info]\nPath={}\nDeletionDate={}\n", trash_path_encode(s.canonical.string()), date);
    if (!write_all(info_fd.get(), text)) {
      // Kept before unlinkat, which may change errno.
      int err = errno;
      ::unlinkat(info.get(), info_name.c_str(), 0);
      return move_error(errno_text(err));
    }
    info_fd = Fd();
    // If the name in files/ was taken since the test above, RENAME_NOREPLACE makes the move fail
    // instead of overwriting. Files moved earlier in the loop stay in the trash.
    if (::renameat2(s.dir.get(), s.name.c_str(), files.get(), trashed.c_str(), RENAME_NOREPLACE) != 0) {
      int err = errno;
      ::unlinkat(info.get(), info_name.c_str(), 0);
      return move_error(errno_text(err));
    }
  }
  // Duplicates count: three paths with one repeated answer 3, though two files moved.
  return static_cast<std::uint64_t>(requested.size());
}

}  // namespace screenshots
