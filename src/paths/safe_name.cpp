#include "paths/safe_name.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace paths {

namespace {

// Decodes UTF-8 into code points; false on malformed input (overlong forms, surrogates included).
bool decode_utf8(std::string_view s, std::vector<char32_t>& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += len;
  }
  return true;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_reserved_device_name(const std::vector<char32_t>& name) {
  // The base: the text before the first '.', trailing white space removed.
  std::size_t end = 0;
  while (end < name.size() && name[end] != U'.') ++end;
  while (end > 0 && is_white_space(name[end - 1])) --end;
  std::string base;  // upper-cased ASCII letters; other characters as UTF-8 bytes
  for (std::size_t i = 0; i < end; ++i) {
    char32_t c = name[i];
    if (c < 0x80) {
      base.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    } else {
      // Non-ASCII characters only matter for the byte length of the base: keep placeholders of the
      // right width so that e.g. "COM\u00b9" (5 bytes) is not taken for COM1.
      std::size_t width = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      base.append(width, '\x80');
    }
  }
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '0' &&
      base[3] <= '9')
    return true;
  return false;
}

}  // namespace

bool is_safe_name(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  if (name == "." || name == "..") return false;
  std::vector<char32_t> cps;
  if (!decode_utf8(name, cps)) return false;
  for (char32_t c : cps) {
    if (c == U'/' || c == U':' || c == U'\\' || c == 0) return false;
    if ((c >= 0x01 && c <= 0x1F) || (c >= 0x7F && c <= 0x9F)) return false;
  }
  char last = name.back();
  if (last == ' ' || last == '.') return false;
  return !is_reserved_device_name(cps);
}

}  // namespace paths
