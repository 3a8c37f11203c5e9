/*
 * Brings data kept under the former name over to the current one, from the data folder itself down
 * to links, config folders and key bindings in each game folder. run_rebrand_moves drives it: the
 * data folder is renamed before data_dir() is first called, and the folder that call settles on is
 * what the inner steps work in. File operations report through error codes that are mostly
 * dropped, so a step that fails does not stop the later ones. Many steps test whether the new name
 * is taken, which keeps existing current data from being replaced.
 */
#include "paths/rebrand.hpp"

#include <array>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "paths/paths.hpp"
#include "util/fs.hpp"
#include "core/user_error.hpp"

namespace paths {

namespace rebrand {

namespace {

constexpr std::string_view current_name = "ostrel";
constexpr std::string_view former_name = "brunde";

// The six entries of a game folder that may be links to the shared player folders.
constexpr std::array<const char*, 6> link_names = {"saves", "resourcepacks", "shaderpacks",
                                                   "schematics", "screenshots", "xaero"};

// Looks at the entry itself, so a link whose target is gone still counts as present.
bool exists_no_follow(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

bool is_link(const fs::path& p) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(p, ec));
}

bool is_dir_followed(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::status(p, ec));
}

// Follows links, so a link whose target is gone counts as absent, the opposite of
// exists_no_follow.
bool readable_followed(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::status(p, ec));
}

// An absent file is no error to fs::remove, and a directory goes only when it is empty.
void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// Text of a path for a log line: bytes that are not valid UTF-8 become U+FFFD.
std::string display(const fs::path& p) {
  const std::string& s = p.native();
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xC3 & 0xE0 is 0xC0, so two bytes. A continuation
    // byte without a lead, or 0xF8 and above, gives 0 and is replaced.
    std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    // Leads 0xC0 and 0xC1 would spell ASCII in two bytes (C1 81 would be "A"), which UTF-8
    // forbids.
    if (ok && len == 2) ok = b >= 0xC2;
    if (ok && len == 3) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      // After 0xE0 a second byte below 0xA0 would be an overlong form of something under U+0800;
      // after 0xED one from 0xA0 up would be a surrogate, U+D800 to U+DFFF.
      ok = !(b == 0xE0 && c1 < 0xA0) && !(b == 0xED && c1 >= 0xA0);
    }
    if (ok && len == 4) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      // Rules out overlong forms of values under U+10000 and anything beyond U+10FFFF.
      ok = b <= 0xF4 && !(b == 0xF0 && c1 < 0x90) && !(b == 0xF4 && c1 >= 0x90);
    }
    if (ok) {
      out.append(s, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Advances by one byte, not by the expected length, so good text after a broken lead
      // survives: E2 41 becomes U+FFFD followed by "A".
      i += 1;
    }
  }
  return out;
}

// The game's folders of one instance's accounts: directories (links followed), listing order.
std::vector<fs::path> account_dirs(const fs::path& instance) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(instance / "accounts", ec), end;
  // A missing "accounts" folder sets `ec` at once and gives an empty list; an error midway keeps
  // what was found so far.
  for (; !ec && it != end; it.increment(ec)) {
    if (is_dir_followed(it->path())) out.push_back(it->path());
  }
  return out;
}

// The former product's in-game mod files in a mods folder.
void remove_former_mod(const fs::path& mods) {
  remove_quietly(mods / "brunde-mod.jar");
  remove_quietly(mods / "brunde-mod.jar.new");
  remove_quietly(mods / ".brunde-mod.sha1");
}

// A directory link at `link` to `target` (a symbolic link on this system).
void create_dir_link(const fs::path& link, const fs::path& target) {
  std::error_code ec;
  fs::create_directory_symlink(target, link, ec);
}

// The components of a path, lexically normalised, without an empty last component.
std::vector<std::string> components(const fs::path& p) {
  std::vector<std::string> out;
  for (const auto& c : p.lexically_normal()) {
    // "/a/b/" normalises to "/", "a", "b" and an empty part. Keeping that last part would stop it
    // from matching as a prefix of "/a/b/c".
    if (c.empty()) continue;
    out.push_back(c.string());
  }
  return out;
}

}  // namespace

// Comparing by component makes "/a//b" equal to "/a/b". The disk is not consulted, so a link and
// its target are different paths, and a trailing slash counts as a difference.
bool same_path(const fs::path& a, const fs::path& b) {
  if (a.native() == b.native()) return true;
  auto ia = a.begin(), ib = b.begin();
  for (; ia != a.end() && ib != b.end(); ++ia, ++ib)
    if (ia->native() != ib->native()) return false;
  return ia == a.end() && ib == b.end();
}

fs::path plan_data_dir(const fs::path& roaming) {
  fs::path now = roaming / std::string(current_name);
  fs::path former = roaming / std::string(former_name);
  // The current name wins even when the former folder is there too; the former one is then left
  // where it is.
  if (readable_followed(now)) return now;
  if (is_dir_followed(former)) return former;
  return now;
}

void move_former_data_dir(const fs::path& roaming) {
  fs::path former = roaming / std::string(former_name);
  // Uses the same decision as data_dir(). If the rename fails, the later plan picks the former
  // folder again and this run continues with it.
  if (!same_path(plan_data_dir(roaming), former)) return;
  fs::path now = roaming / std::string(current_name);
  std::error_code ec;
  fs::rename(former, now, ec);
  if (!ec)
    util::log_line(fmt::format("rebrand: moved {} → {}", display(former), display(now)));
  else
    util::log_line(fmt::format("rebrand: {} stays for now ({})", display(former), ec.message()));
}

void migrate_webview_dirs() {
  const std::string former(former_app_identifier);
  const std::string now(app_identifier);
  std::optional<fs::path> roaming = roaming_folder();
  if (roaming) move_if_absent(*roaming / former, *roaming / now);
  // local_folder() returns the roaming folder here, so after a successful first move this one
  // finds the old name gone and does nothing.
  std::optional<fs::path> local = local_folder();
  if (local) move_if_absent(*local / former, *local / now);
}

void move_if_absent(const fs::path& old_path, const fs::path& new_path) {
  if (!exists_no_follow(old_path)) return;
  // Needed because a rename can silently replace an existing file or an empty directory.
  if (exists_no_follow(new_path)) return;
  std::error_code ec;
  fs::rename(old_path, new_path, ec);
}

// Re-points links that lead into the former data folder. With former "/d/brunde" and data
// "/d/ostrel", a link to "/d/brunde/player/saves" has five components, the first three match, and
// "player" and "saves" are appended to give "/d/ostrel/player/saves".
void retarget_player_links(const fs::path& game_dir, const fs::path& data, const fs::path& former) {
  const std::vector<std::string> former_parts = components(former);
  for (const char* name : link_names) {
    fs::path link = game_dir / name;
    if (!is_link(link)) continue;
    std::error_code ec;
    fs::path target = fs::read_symlink(link, ec);
    if (ec) continue;
    // A relative link target counts from the folder holding the link, so it is joined to that
    // before comparing.
    if (target.is_relative()) target = link.parent_path() / target;
    std::vector<std::string> parts = components(target);
    if (parts.size() < former_parts.size()) continue;
    bool inside = true;
    // Whole components are compared, so "/d/brunde2/saves" is not taken to lie inside "/d/brunde".
    for (std::size_t i = 0; i < former_parts.size() && inside; ++i) inside = parts[i] == former_parts[i];
    if (!inside) continue;
    fs::path new_target = data;
    for (std::size_t i = former_parts.size(); i < parts.size(); ++i) new_target /= parts[i];
    // Removes the link itself; the folder it points to is not touched.
    if (!fs::remove(link, ec) || ec) continue;
    // A new link is made only to a folder that exists; otherwise the name is left free in the game
    // folder.
    if (is_dir_followed(new_target)) create_dir_link(link, new_target);
  }
}

void move_config_folder(const fs::path& game_dir) {
  fs::path old_dir = game_dir / "config" / std::string(former_name);
  fs::path new_dir = game_dir / "config" / std::string(current_name);
  if (!is_dir_followed(old_dir)) return;
  // A link at the current name is left alone, and nothing is merged through it.
  if (is_link(new_dir)) return;
  std::error_code ec;
  // With nothing at the new name, one rename moves the whole folder. If it fails, control falls
  // through to the merge.
  if (!readable_followed(new_dir)) {
    fs::rename(old_dir, new_dir, ec);
    if (!ec) return;
  }
  // Merge: entries the current folder lacks move over; the rest stay where they are.
  ec.clear();
  fs::directory_iterator it(old_dir, ec), end;
  if (ec) return;
  // Listed in full before any rename, since moving entries out of a directory during its iteration
  // could upset the listing.
  std::vector<fs::path> entries;
  for (; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  for (const fs::path& entry : entries) {
    fs::path dest = new_dir / entry.filename();
    // The current entry wins. With old {a, b} and new {b}, a moves and b stays behind, so the old
    // folder is not empty and remains.
    if (readable_followed(dest)) continue;
    std::error_code rename_ec;
    fs::rename(entry, dest, rename_ec);
  }
  std::error_code rm_ec;
  fs::remove(old_dir, rm_ec);  // only when it is empty now
}

void rewrite_key_bindings(const fs::path& game_dir) {
  static constexpr std::string_view former_prefix = "key_key.brunde.";
  static constexpr std::string_view current_prefix = "key_key.ostrel.";
  // Equal lengths let each replacement happen in place without shifting the bytes behind it.
  static_assert(former_prefix.size() == current_prefix.size());
  fs::path file = game_dir / "options.txt";
  auto content = util::read_file(file);
  if (!content.ok()) return;
  std::string& bytes = *content;
  // The usual case once the file has been converted: it is not written again.
  if (bytes.find(former_prefix) == std::string::npos) return;
  for (std::size_t pos = 0; (pos = bytes.find(former_prefix, pos)) != std::string::npos; pos += former_prefix.size())
    bytes.replace(pos, former_prefix.size(), current_prefix);

  // The new text goes to a temporary file in the same folder, so the final rename replaces
  // options.txt in one step and a reader sees either the old or the new content.
  fs::path tmp = game_dir / "options.txt.rebrand";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (ok && left) {
    // write may take fewer bytes than asked, so the pointer and the remainder advance by what was
    // taken; an interrupted call is simply repeated.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (fd >= 0) {
    // Data is forced to disk before the rename, so that a crash does not leave options.txt naming
    // a half-written file. The descriptor is closed even after a failed write, and a failed close
    // counts as failure too.
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
  }
  std::error_code ec;
  if (ok) fs::rename(tmp, file, ec);
  // On any failure the temporary file goes and options.txt keeps its former content.
  if (!ok || ec) remove_quietly(tmp);
}

void migrate_rebrand_files(const fs::path& data, const std::optional<fs::path>& former) {
  // The instance folders, gathered whole before anything changes: directories that are not links.
  std::vector<fs::path> instances;
  {
    std::error_code ec;
    fs::directory_iterator it(data / "instances", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code sec;
      // Reads the status of the entry itself, so an instance folder that is a link is skipped and
      // its target is not altered.
      fs::file_status st = it->symlink_status(sec);
      if (sec) continue;
      if (fs::is_directory(st)) instances.push_back(it->path());
    }
  }

  for (const fs::path& instance : instances) {
    move_if_absent(instance / "brunde-instance.json", instance / "ostrel-instance.json");
    // Ahead-of-time cache files are not carried over.
    for (const char* f : {"brunde-aot.aot", "brunde-aot.aotconf", "brunde-aot.fingerprint", "brunde-aot.pending.json"})
      remove_quietly(instance / f);
    fs::path mods = instance / "mods";
    move_if_absent(mods / ".brunde-managed.json", mods / ".ostrel-managed.json");
    move_if_absent(mods / ".brunde-deps.json", mods / ".ostrel-deps.json");
    remove_former_mod(mods);

    // The instance folder counts as a game folder besides the account folders, matching the two
    // results account_game_dir can give.
    std::vector<fs::path> game_dirs{instance};
    for (fs::path& a : account_dirs(instance)) game_dirs.push_back(std::move(a));
    for (const fs::path& g : game_dirs) {
      // `former` is absent when the data folder still has the former name; links into it are then
      // still right.
      if (former) retarget_player_links(g, data, *former);
      move_config_folder(g);
      rewrite_key_bindings(g);
      fs::path saves = g / "saves";
      // A linked saves folder is not entered here. The shared one under "player" is handled once
      // after the loop.
      if (!is_link(saves)) {
        move_if_absent(saves / "brunde-bench", saves / "ostrel-bench");
        move_if_absent(saves / "brunde-gauntlet", saves / "ostrel-gauntlet");
      }
    }
  }

  fs::path shared_saves = data / "player" / "saves";
  move_if_absent(shared_saves / "brunde-bench", shared_saves / "ostrel-bench");
  move_if_absent(shared_saves / "brunde-gauntlet", shared_saves / "ostrel-gauntlet");
}

}  // namespace rebrand

void run_rebrand_moves() {
  std::optional<fs::path> roaming = roaming_folder();
  if (!roaming) return;
  rebrand::move_former_data_dir(*roaming);
  rebrand::migrate_webview_dirs();
  // This first call fixes the data folder for the process, so it has to follow
  // move_former_data_dir.
  const fs::path& data = data_dir();
  fs::path former = *roaming / "brunde";
  std::optional<fs::path> former_arg;
  // If the rename failed, data is still <roaming>/brunde and no former path is passed, which
  // leaves the player links as they are.
  if (!rebrand::same_path(former, data)) former_arg = former;
  rebrand::migrate_rebrand_files(data, former_arg);
}

}  // namespace paths
