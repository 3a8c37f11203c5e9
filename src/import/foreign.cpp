/*
 * Parses JSON text that other programs wrote, turns arbitrary bytes into displayable UTF-8, and
 * takes an advisory lock beside a shared file. A read goes from the capped file read to the size
 * and nesting checks and then to the parser; a failure ends as an empty optional, not an
 * exception. The lock constructor reports no error, so a caller has to ask held() whether it got
 * the lock.
 */
#include "import/foreign.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "util/text.hpp"

namespace import {

namespace {

// Whether the containers of a JSON text nest deeper than `limit` (strings are skipped).
bool nests_deeper(std::string_view text, unsigned limit) {
  unsigned depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      // The limit itself is still allowed: with limit 64 the 64th open container passes and the
      // 65th returns true.
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) --depth;
  }
  return false;
}

// The length of the UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
  // continuation byte such as 0x80 matches no case and gives 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  return util::valid_utf8(s.substr(0, n)) ? n : 0;
}

}  // namespace

std::optional<nlohmann::json> parse_foreign_json(std::string_view text) {
  if (text.size() > foreign_json_cap || nests_deeper(text, foreign_json_depth)) return std::nullopt;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

std::optional<nlohmann::json> read_foreign_json(const fs::path& file) {
  auto text = util::read_regular_file(file, foreign_json_cap);
  if (!text) return std::nullopt;
  return parse_foreign_json(*text);
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t n = utf8_sequence(bytes);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Skipping a single byte lets a valid sequence right after a broken one survive.
      n = 1;
    } else {
      out.append(bytes.substr(0, n));
    }
    bytes.remove_prefix(n);
  }
  return out;
}

FileLock::FileLock(const fs::path& file) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path lock = file.parent_path() / ("." + file.filename().string() + ".lock");
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // A wait interrupted by a signal is taken up again; another error leaves fd_ at -1, so held() is
  // false.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return;
    }
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock; the lock file itself stays on disk.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace import
