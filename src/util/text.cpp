/*
 * Text helpers and a bounded file reader. The UTF-8 functions all rest on one strict decoder,
 * which moves a position forward and reports broken input as U+FFFD; a check on the consumed bytes
 * then tells that marker from a real U+FFFD in the text. Trimming and splitting return views into
 * the caller's bytes, while the lossy and lowering functions build new strings. The ASCII helpers
 * work byte by byte and leave bytes outside ASCII untouched.
 */
#include "util/text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace util {

namespace {

// Whether the part next_code_point just read from `start` to `end` stood for a replacement: an
// invalid part, not a U+FFFD written in the bytes themselves.
bool replaced(std::string_view s, std::size_t start, std::size_t end, char32_t cp) {
  // The decoder returns 0xFFFD in both cases, so the bytes decide: only EF BF BD encodes a real
  // one.
  return cp == 0xFFFD && !(end - start == 3 && s.substr(start, 3) == "\xEF\xBF\xBD");
}

// The code point starting at s[i] and its length; length 0 when it is not valid UTF-8.
std::pair<std::uint32_t, std::size_t> decode(std::string_view s, std::size_t i) {
  std::size_t end = i;
  char32_t cp = next_code_point(s, end);
  // Callers must test the length, not the code point: a NUL byte is valid and decodes to 0 with
  // length 1.
  if (replaced(s, i, end, cp)) return {0, 0};
  return {cp, end - i};
}

}  // namespace

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The position must be below s.size(), since the first byte is read unchecked.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  std::size_t need;
  char32_t cp;
  // Narrowing the second byte rejects overlong forms (after E0 and F0), surrogates (after ED) and
  // values above U+10FFFF (after F4).
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) need = 1, cp = b0 & 0x1F;
  else if (b0 == 0xE0) need = 2, cp = b0 & 0x0F, lo = 0xA0;
  else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) need = 2, cp = b0 & 0x0F;
  else if (b0 == 0xED) need = 2, cp = b0 & 0x0F, hi = 0x9F;
  else if (b0 == 0xF0) need = 3, cp = b0 & 0x07, lo = 0x90;
  else if (b0 >= 0xF1 && b0 <= 0xF3) need = 3, cp = b0 & 0x07;
  else if (b0 == 0xF4) need = 3, cp = b0 & 0x07, hi = 0x8F;
  else {
    ++pos;
    return 0xFFFD;
  }
  std::size_t i = pos + 1;
  for (std::size_t k = 0; k < need; ++k, ++i) {
    unsigned char lo_k = k == 0 ? lo : 0x80, hi_k = k == 0 ? hi : 0xBF;
    if (i >= s.size() || byte(i) < lo_k || byte(i) > hi_k) {
      // The offending byte is left for the next call: E2 41 gives U+FFFD, then "A".
      pos = i;  // the bytes so far are one invalid part
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  pos = i;
  return cp;
}

std::string lossy_utf8_maximal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t start = pos;
    char32_t cp = next_code_point(bytes, pos);
    if (replaced(bytes, start, pos, cp)) out += "\xEF\xBF\xBD";
    else out.append(bytes.substr(start, pos - start));
  }
  return out;
}

std::vector<std::string_view> split_unicode_space(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t pos = 0, piece = std::string_view::npos;
  while (pos < s.size()) {
    std::size_t start = pos;
    // An invalid part decodes to U+FFFD, which is not a space, so it stays inside its piece. npos
    // means no piece is open.
    if (is_unicode_space(next_code_point(s, pos))) {
      if (piece != std::string_view::npos) out.push_back(s.substr(piece, start - piece));
      piece = std::string_view::npos;
    } else if (piece == std::string_view::npos) {
      piece = start;
    }
  }
  if (piece != std::string_view::npos) out.push_back(s.substr(piece));
  return out;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto [cp, len] = decode(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string_view trim_double_quotes(std::string_view s) {
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return s;
}

std::string_view trim_unicode_space(std::string_view s) {
  while (!s.empty()) {
    auto [cp, len] = decode(s, 0);
    if (len == 0 || !is_unicode_space(cp)) break;
    s.remove_prefix(len);
  }
  while (!s.empty()) {
    // Step back to the start of the last code point.
    std::size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && s.size() - start < 4) --start;
    auto [cp, len] = decode(s, start);
    // The code point must reach exactly to the end. In "a" + space + 80 the step back lands on the
    // space, whose length 1 differs from 2, so nothing is cut.
    if (len != s.size() - start || !is_unicode_space(cp)) break;
    s.remove_suffix(len);
  }
  return s;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t cap) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Type and size come from the open descriptor, so a rename in between cannot swap the file, and
  // the cap applies before memory is allocated.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > cap) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // If the file shrank after fstat, this drops the unread tail, which would otherwise remain as
  // zero bytes.
  out.resize(got);
  return out;
}

namespace {
bool ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char lower_byte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string_view trim_ascii(std::string_view text) {
  while (!text.empty() && ascii_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && ascii_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_byte(c);
  return out;
}

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
  // Lowering never changes the byte count, so different sizes settle it and b[i] stays in range.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_byte(a[i]) != lower_byte(b[i])) return false;
  return true;
}

std::string lossy_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto [cp, len] = decode(s, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      // Moving one byte, not past the whole invalid part, makes a cut E2 82 two replacements here.
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

}  // namespace util
