#include "paths/safe_name.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "util/text.hpp"

namespace paths {

namespace {

// Decodes UTF-8 into code points; false on malformed input (overlong forms, surrogates included).
bool decode_utf8(std::string_view s, std::vector<char32_t>& out) {
  if (!util::valid_utf8(s)) return false;
  for (std::size_t i = 0; i < s.size();) out.push_back(util::next_code_point(s, i));
  return true;
}

bool is_reserved_device_name(const std::vector<char32_t>& name) {
  // The base: the text before the first '.', trailing white space removed.
  std::size_t end = 0;
  while (end < name.size() && name[end] != U'.') ++end;
  while (end > 0 && util::is_unicode_space(name[end - 1])) --end;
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
