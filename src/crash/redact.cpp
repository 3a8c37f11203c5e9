/*
 * Turns a game's output lines into one text with personal and account data replaced by
 * placeholders. redact_log sends each line through a fixed chain of passes: secrets and tokens
 * first, then session lines, home folders, the user name and addresses. It joins the results and
 * cuts the text to length last. Each pass works on the line as the one before left it, so their
 * order matters. Searches that ignore case run on a lower-cased copy whose byte offsets match the
 * original, from which the output is copied.
 */
#include <cctype>
#include <cstdlib>

#include "crash/crash.hpp"
#include "util/text.hpp"

namespace crash {

namespace {

// The length of the UTF-8 character starting at s[i] (1 for a stray byte).
std::size_t char_len(std::string_view s, std::size_t i) {
  // The lead byte gives the length: for 0xC3, c >> 5 is 6, so n is 2. A character that would run
  // past the end counts as one byte, which keeps decode within the text.
  unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return i + n <= s.size() ? n : 1;
}

// Decodes one character at i (U+FFFD for a stray byte).
char32_t decode(std::string_view s, std::size_t i, std::size_t n) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c < 0x80 ? c : 0xFFFD;
  char32_t cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Letters and digits beyond ASCII count as word characters: a name inside a longer word of any
// script is not the name.
bool is_word(char32_t c) {
  if (c < 0x80) return std::isalnum(static_cast<int>(c)) || c == '_' || c == '-';
  // Stray bytes (U+FFFD) and the general and CJK punctuation blocks end a word, so a name inside
  // typographic quotes is still found.
  return !is_white_space(c) && c != 0xFFFD && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F);
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool only_white_space(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = char_len(s, i);
    if (!is_white_space(decode(s, i, n))) return false;
    i += n;
  }
  return true;
}

// Everything from the marker to the end of the line goes: "Setting user: Ann" becomes "Setting
// user: <redacted>". A marker with only blanks after it is passed over and the next in the list is
// tried.
std::string session_markers(std::string line) {
  for (std::string_view marker : {"Setting user: ", "Connecting to ", "Session ID is ", "accessToken "}) {
    std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    std::string_view after = std::string_view(line).substr(at + marker.size());
    if (after.empty() || only_white_space(after)) continue;
    return line.substr(0, at + marker.size()) + "<redacted>";
  }
  return line;
}

bool is_segment_end(char32_t c) {
  return is_white_space(c) || c == '/' || c == '\\' || c == '\'' || c == ')' || c == ']' || c == ',' || c == ';' ||
         c == '"';
}

// Each round takes the earliest of the three needles; npos is the largest value, so a needle that
// is not found never wins. "/home/ann/mods" becomes "/home/<user>/mods", and an empty segment gets
// no placeholder.
std::string home_segments(const std::string& line) {
  const std::string lower = ascii_lower(line);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t best = std::string::npos, best_len = 0;
    for (std::string_view needle : {"\\users\\", "/users/", "/home/"}) {
      std::size_t at = lower.find(needle, pos);
      if (at < best) best = at, best_len = needle.size();
    }
    if (best == std::string::npos) {
      out.append(line, pos, std::string::npos);
      return out;
    }
    std::size_t seg = best + best_len;
    out.append(line, pos, seg - pos);
    std::size_t end = seg;
    while (end < line.size()) {
      std::size_t n = char_len(line, end);
      if (is_segment_end(decode(line, end, n))) break;
      end += n;
    }
    if (end > seg) out += "<user>";
    pos = end;
  }
}

// Needs at > 0, since i is lowered before the first test. Stepping back over continuation bytes
// reaches the lead byte, so a multi-byte letter is decoded whole.
char32_t char_before(std::string_view s, std::size_t at) {
  std::size_t i = at;
  do --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
  return decode(s, i, char_len(s, i));
}

// With the user "ann", "Ann joined" becomes "<user> joined", while "Joanna" stays because letters
// stand on both sides. The name must not be empty, or the loop would not advance.
std::string user_name_pass(const std::string& line, const std::string& user) {
  const std::string lower = ascii_lower(line), needle = ascii_lower(user);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t at = lower.find(needle, pos);
    if (at == std::string::npos) break;
    std::size_t end = at + needle.size();
    bool before_ok = at == 0 || !is_word(char_before(line, at));
    bool after_ok = end >= line.size() || !is_word(decode(line, end, char_len(line, end)));
    out.append(line, pos, at - pos);
    if (before_ok && after_ok) out += "<user>";
    else out.append(line, at, needle.size());
    pos = end;
  }
  out.append(line, pos, std::string::npos);
  return out;
}

bool hex_letter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Wants exactly four parts of one to three digits, each at most 255, so "1.20.1" is no address.
// The length check before atoi rules out overflow.
bool is_ipv4(std::string_view run) {
  int parts = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = run.find('.', start);
    std::string_view part = run.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || part.size() > 3) return false;
    if (std::atoi(std::string(part).c_str()) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

std::string addresses(const std::string& s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (!digit(c) && c != ':' && !hex_letter(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t r1 = i;
    while (r1 < s.size() && (digit(s[r1]) || s[r1] == '.')) ++r1;
    std::size_t r2 = i;
    while (r2 < s.size() && (digit(s[r2]) || s[r2] == ':' || hex_letter(s[r2]))) ++r2;
    std::string_view run1(s.data() + i, r1 - i), run2(s.data() + i, r2 - i);
    if (!run1.empty() && is_ipv4(run1)) {
      out += "<ip>";
      i = r1;
      continue;
    }
    std::size_t colons = 0;
    bool letters = false;
    for (char x : run2) colons += x == ':', letters = letters || hex_letter(x);
    // Two colons alone are not enough, since a clock time has them: "12:34:56" stays, while "::1"
    // and "fe80::1" are replaced.
    if (colons >= 2 && (letters || run2.find("::") != std::string_view::npos || colons > 2)) {
      out += "<ip>";
      i = r2;
      continue;
    }
    // The longer run is copied in one go, so no address is looked for inside it: "1.2.3.4.5" stays
    // whole instead of becoming "1.<ip>".
    std::size_t end = std::max(r1, r2);
    out.append(s, i, end - i);
    i = end;
  }
  return out;
}

bool token_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' || c == '+' ||
         c == '/' || c == '=';
}
bool b64url(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Replaces the value that follows `key` (up to a blank, quote, comma or bracket) by <redacted>.
std::string value_after(const std::string& s, std::string_view key, bool case_blind) {
  const std::string hay = case_blind ? ascii_lower(s) : s;
  const std::string k = case_blind ? ascii_lower(key) : std::string(key);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t at = hay.find(k, pos);
    if (at == std::string::npos) break;
    std::size_t v = at + k.size();
    std::size_t end = v;
    while (end < s.size() && token_char(s[end])) ++end;
    out.append(s, pos, v - pos);
    if (end > v) out += "<redacted>";
    pos = end;
    if (end == v) {
      if (pos < s.size()) out += s[pos++];
    }
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// The same after a header name and its colon, blanks between allowed ("x-ostrel-launcher: …").
std::string header_value(const std::string& s, std::string_view name) {
  const std::string hay = ascii_lower(s), k = ascii_lower(name) + ":";
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at = hay.find(k, pos); at != std::string::npos; at = hay.find(k, pos)) {
    std::size_t v = at + k.size();
    while (v < s.size() && (s[v] == ' ' || s[v] == '\t')) ++v;
    std::size_t end = v;
    while (end < s.size() && token_char(s[end])) ++end;
    out.append(s, pos, v - pos);
    if (end > v) out += "<redacted>";
    pos = end;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// "key": "value" for keys that name a token or secret, in any case.
std::string json_token_fields(const std::string& s) {
  const std::string lower = ascii_lower(s);
  std::string out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t q = lower.find('"', pos);
    if (q == std::string::npos) break;
    std::size_t q2 = lower.find('"', q + 1);
    if (q2 == std::string::npos) break;
    std::string_view key(lower.data() + q + 1, q2 - q - 1);
    bool secret = key.find("token") != std::string_view::npos || key.find("secret") != std::string_view::npos ||
                  key.find("password") != std::string_view::npos || key == "authorization";
    std::size_t v = q2 + 1;
    while (v < s.size() && s[v] == ' ') ++v;
    if (secret && v < s.size() && s[v] == ':') {
      ++v;
      while (v < s.size() && s[v] == ' ') ++v;
      if (v < s.size() && s[v] == '"') {
        // A backslash skips the character after it, so an escaped quote does not end the value.
        // That step can pass the end of the line, hence the min below; an unclosed value is
        // redacted to the end.
        std::size_t end = v + 1;
        while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
        out.append(s, pos, v + 1 - pos);
        out += "<redacted>";
        pos = std::min(end, s.size());
        continue;
      }
    }
    out.append(s, pos, q2 - pos);
    // The closing quote is tried again as an opening one. In "id": "x", "token": "y" the text
    // between two strings is thus tested as a key as well, and the real keys are still reached.
    pos = q2;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// Three base64url parts joined by dots, the first starting "eyJ" (a JSON header).
std::string jwt_shapes(const std::string& s) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t at = s.find("eyJ", pos);
    if (at == std::string::npos) break;
    std::size_t end = at;
    int dots = 0;
    while (end < s.size() && (b64url(s[end]) || (s[end] == '.' && dots < 2))) dots += s[end++] == '.';
    bool boundary = at == 0 || !b64url(s[at - 1]);
    // The run must not begin inside a longer base64url word and needs at least 20 characters, so
    // "eyJ.a.b" stays. On a miss the search resumes right behind the three letters.
    if (boundary && dots == 2 && end - at >= 20 && s[end - 1] != '.') {
      out.append(s, pos, at - pos);
      out += "<redacted>";
      pos = end;
    } else {
      out.append(s, pos, at + 3 - pos);
      pos = at + 3;
    }
  }
  out.append(s, pos, std::string::npos);
  return out;
}

std::string secrets_pass(std::string s, const std::vector<std::string>& secrets) {
  for (const auto& secret : secrets) {
    if (secret.size() < 8) continue;  // too short to tell from ordinary text
    // The search resumes 10 bytes on, the length of "<redacted>". Resuming at the same place would
    // never end for the secret "redacted", which the placeholder itself contains.
    for (std::size_t at = s.find(secret); at != std::string::npos; at = s.find(secret, at + 10))
      s.replace(at, secret.size(), "<redacted>");
  }
  return s;
}

}  // namespace

std::optional<std::string> user_name_from_environment() {
  const char* v = std::getenv("USERNAME");
  if (!v || !util::valid_utf8(v)) v = std::getenv("USER");
  if (!v || !util::valid_utf8(v)) return std::nullopt;
  std::string name(util::trim_unicode_space(v));
  if (name.size() < 3) return std::nullopt;
  return name;
}

std::string redact_log(const std::vector<std::string>& lines, const std::optional<std::string>& user,
                       const std::vector<std::string>& secrets) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Known secrets go first, while their text is whole: for the secret "abc$12345", value_after
    // would replace "abc" behind "accessToken=" and leave "$12345", which no longer matches.
    std::string line = secrets_pass(lines[i], secrets);
    line = jwt_shapes(line);
    line = json_token_fields(line);
    line = value_after(line, "accessToken=", true);
    // The store link's token, as the game's environment and the link's requests carry it.
    line = value_after(line, "OSTREL_LAUNCHER_TOKEN=", true);
    line = header_value(line, "x-ostrel-launcher");
    line = value_after(line, "Bearer ", true);
    line = session_markers(std::move(line));
    line = home_segments(line);
    if (user) line = user_name_pass(line, *user);
    line = addresses(line);
    if (i) joined += '\n';
    joined += line;
  }
  if (joined.size() <= kLogTailCap) return joined;
  // Cutting after redaction means no token loses the key or beginning by which a pass finds it.
  // The cut moves past continuation bytes to start on a whole character; the 6 bytes of the marker
  // line come on top of the cap.
  std::size_t from = joined.size() - kLogTailCap;
  while (from < joined.size() && (static_cast<unsigned char>(joined[from]) & 0xC0) == 0x80) ++from;
  return "[\xE2\x80\xA6]\n" + joined.substr(from);
}

}  // namespace crash
