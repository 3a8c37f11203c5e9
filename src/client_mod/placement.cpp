/*
 * Puts the jar built into the executable into a mods folder, trying the cheapest check first.
 * deploy_client_mod refuses an empty jar, then passes the embedded bytes and their digest to
 * deploy_mod_bytes. That function clears the files of the former name, tries size plus marker,
 * then a full byte comparison, and only then writes a temporary file and renames it. On this path
 * the marker is written after the jar has been compared or renamed, so an interrupted run does not
 * mark bytes that are not in place.
 */
#include "client_mod/placement.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace client_mod {

namespace detail {
std::string_view embedded_jar();  // generated at build time
}

namespace {

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) { ++i; continue; }
    // The lead byte sets how many bytes follow and narrows the range of the first of them. E2 82
    // AC gives n = 2 and passes, while ED A0 80 fails because A0 is above 9F; it would encode the
    // surrogate U+D800.
    if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c == 0xE0) { n = 2; lo = 0xA0; }
    else if (c >= 0xE1 && c <= 0xEC) n = 2;
    else if (c == 0xED) { n = 2; hi = 0x9F; }
    else if (c >= 0xEE && c <= 0xEF) n = 2;
    else if (c == 0xF0) { n = 3; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) n = 3;
    else if (c == 0xF4) { n = 3; hi = 0x8F; }
    else return false;
    // The last continuation byte sits at i + n, so a sequence cut off by the end fails here: for
    // E2 82 alone, 0 + 2 >= 2.
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

void write_marker_text(const fs::path& folder, std::string_view sha1_hex) {
  // Created or truncated in place: a half-written marker only makes the next check read the jar.
  int fd = ::open((folder / kMarkerName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // A short write is tolerated: the partial digest fails the later comparison, and the byte
  // comparison then rewrites the marker.
  [[maybe_unused]] ssize_t n = ::write(fd, sha1_hex.data(), sha1_hex.size());
  ::close(fd);
}

// Writes the whole jar to `path` (created or truncated) and flushes it to disk.
lib::Status write_whole(const fs::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return lib::fail(util::io_error_errno(errno));
  std::size_t done = 0;
  // write may accept only part of the data, so the loop resumes at `done`; a call interrupted by a
  // signal is repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      int err = errno;
      ::close(fd);
      return lib::fail(util::io_error_errno(err));
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the caller renames the file, so that the final name does not come to stand for
  // data still only in memory.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return lib::fail(util::io_error_errno(err));
  }
  if (::close(fd) != 0) return lib::fail(util::io_error_errno(errno));
  return {};
}

}  // namespace

std::string_view embedded_mod_jar() { return detail::embedded_jar(); }

const std::string& embedded_mod_sha1() {
  // The local static is initialized once even with concurrent callers, and the returned reference
  // stays valid until process exit.
  static const std::string digest = util::sha1_hex(embedded_mod_jar());
  return digest;
}

void remove_brunde_mod(const fs::path& mods_folder) {
  for (const char* name : {"brunde-mod.jar", "brunde-mod.jar.new", ".brunde-mod.sha1"}) {
    std::error_code ec;
    fs::remove(mods_folder / name, ec);
  }
}

void write_mod_marker(const fs::path& mods_folder) { write_marker_text(mods_folder, embedded_mod_sha1()); }

lib::Status deploy_mod_bytes(const fs::path& folder, std::string_view jar, std::string_view sha1_hex) {
  remove_brunde_mod(folder);
  const fs::path target = folder / kJarName;
  std::error_code ec;
  // A missing jar sets ec, which skips both checks and leads straight to the write.
  auto size = fs::file_size(target, ec);  // follows links
  if (!ec && size == jar.size()) {
    // Trimming and ignoring case let a marker with a trailing newline or upper-case digits match.
    // The jar's bytes are not read on this path.
    if (auto marker = util::read_file(folder / kMarkerName); marker.ok() && valid_utf8(*marker) &&
                                                             util::equals_ascii_nocase(util::trim_ascii(*marker), sha1_hex))
      return {};  // in place: nothing is written
    if (auto present = util::read_file(target); present.ok() && *present == jar) {
      write_marker_text(folder, sha1_hex);
      return {};
    }
  }
  // Same folder, hence normally the same file system, which rename needs. If the target is a link,
  // rename replaces the link itself.
  const fs::path temp = folder / kTempName;
  OSTREL_CHECK(write_whole(temp, jar));
  if (::rename(temp.c_str(), target.c_str()) == 0) {
    write_marker_text(folder, sha1_hex);
    return {};
  }
  // Kept before the cleanup below, which may change errno.
  int err = errno;
  fs::remove(temp, ec);
  // The old jar stays in use (a running game holds it); the next placement tries again.
  if (fs::exists(target, ec)) return {};
  return lib::fail(util::io_error_errno(err));
}

lib::Status deploy_client_mod(const fs::path& mods_folder) {
  if (embedded_mod_jar().empty())
    return lib::fail(lib::CommandError::state(
        "This build of Ostrel has no in-game mod built in, so it can't be added to your game — rebuild Ostrel "
        "with the mod's sources present (mod/build.sh)."));
  return deploy_mod_bytes(mods_folder, embedded_mod_jar(), embedded_mod_sha1());
}

}  // namespace client_mod
