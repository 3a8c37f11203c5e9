#include "mod_deps/json_clean.hpp"

#include "util/text.hpp"

namespace mod_deps {

namespace {

// Pass 1: byte-order marks, comments and raw control characters inside strings. The text is
// valid UTF-8 here, so every byte below 0x80 is a whole character.
std::string strip_comments(std::string_view s) {
  while (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  std::string out;
  out.reserve(s.size());
  bool in_string = false, escape = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (in_string) {
      if (escape) {
        out += c;
        escape = false;
      } else if (c == '"') {
        out += c;
        in_string = false;
      } else if (c == '\\') {
        out += c;
        escape = true;
      } else if (c == '\t') {
        out += "\\t";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (static_cast<unsigned char>(c) < 0x20) {
        // other raw control characters are dropped
      } else {
        out += c;
      }
      continue;
    }
    if (c == '"') {
      out += c;
      in_string = true;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      std::size_t nl = s.find('\n', i + 2);
      if (nl == std::string_view::npos) return out;
      i = nl - 1;  // the line feed itself is copied next
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t close = s.find("*/", i + 2);
      if (close == std::string_view::npos) return out;
      i = close + 1;
    } else {
      out += c;
    }
  }
  return out;
}

// Pass 2: a comma outside strings whose next non-white-space character closes an object or array.
std::string drop_trailing_commas(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  bool in_string = false, escape = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (in_string) {
      out += c;
      if (escape) escape = false;
      else if (c == '\\') escape = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
      out += c;
      continue;
    }
    if (c == ',') {
      std::size_t pos = i + 1;
      char32_t next = 0;
      bool found = false;
      while (pos < s.size()) {
        next = util::next_code_point(s, pos);
        if (!util::is_unicode_space(next)) {
          found = true;
          break;
        }
      }
      if (found && (next == '}' || next == ']')) continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string clean_json_text(std::string_view bytes) {
  return drop_trailing_commas(strip_comments(util::lossy_utf8_maximal(bytes)));
}

}  // namespace mod_deps
