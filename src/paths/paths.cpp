/*
 * Finds the per-user data location from the environment or the password database and builds the
 * instance and account paths below it. The optional-returning lookups read the environment on each
 * call, their *_app_data counterparts end the process when nothing is found, and data_dir() keeps
 * its first answer for good.
 */
#include "paths/paths.hpp"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "paths/rebrand.hpp"

namespace paths {

std::optional<fs::path> home_folder() {
  // An empty HOME counts as unset. A relative one is returned as it is; roaming_folder() rejects
  // it.
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h);
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no limit, and 16384 bytes are used then.
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd pw {};
  struct passwd* found = nullptr;
  // getpwuid_r returns 0 with a null `found` when the user has no entry, so both are tested.
  // pw_dir points into `buf`; the returned path copies it before the buffer goes.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return fs::path(found->pw_dir);
  return std::nullopt;
}

std::optional<fs::path> roaming_folder() {
  // A relative or empty XDG_DATA_HOME is ignored and the home folder is used instead.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute()) return fs::path(x);
  auto home = home_folder();
  if (!home || !home->is_absolute()) return std::nullopt;
  return *home / ".local" / "share";
}

std::optional<fs::path> local_folder() { return roaming_folder(); }

void fatal(std::string_view message) {
  std::string line = "ostrel: fatal: ";
  line.append(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  // _Exit skips exit handlers and static destructors and need not flush streams, so the message is
  // flushed by hand.
  std::fflush(stderr);
  std::_Exit(101);
}

fs::path roaming_app_data() {
  auto r = roaming_folder();
  if (!r) fatal("no config dir on this system");
  return *r;
}

fs::path local_app_data() {
  auto r = local_folder();
  if (!r) fatal("no config dir on this system");
  return *r;
}

const fs::path& data_dir() {
  // A function-local static: computed once, concurrent first callers wait for it.
  static const fs::path dir = rebrand::plan_data_dir(roaming_app_data());
  return dir;
}

fs::path instances_dir() { return data_dir() / "instances"; }

fs::path account_dir_path(std::string_view version_id) {
  return instances_dir() / fs::path(std::string(version_id)) / "accounts";
}

// Joining an absolute part would replace everything to its left ("/d/instances" / "/x" is "/x"),
// which is why both parts must be checked beforehand.
fs::path account_game_dir(std::string_view version_id, const std::optional<std::string_view>& account_id) {
  fs::path instance = instances_dir() / fs::path(std::string(version_id));
  if (!account_id) return instance;
  fs::path candidate = account_dir_path(version_id) / fs::path(std::string(*account_id));
  std::error_code ec;
  // A missing or unreadable account folder yields a status that is not a directory, so the
  // instance folder is used.
  if (fs::is_directory(fs::status(candidate, ec))) return candidate;
  return instance;
}

std::vector<fs::path> list_account_dirs(const fs::path& instance_dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(instance_dir / "accounts", ec), end;
  // An instance without an "accounts" folder ends here with an empty list.
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    // A separate error code, so that one entry that cannot be examined is skipped without ending
    // the listing.
    std::error_code dir_ec;
    if (fs::is_directory(it->path(), dir_ec)) out.push_back(it->path());
  }
  return out;
}

}  // namespace paths
