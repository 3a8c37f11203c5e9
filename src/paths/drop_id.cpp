/*
 * Turns text into a DropId through a length test, a byte test and a file name test, returning
 * nothing at the first that fails.
 */
#include "paths/drop_id.hpp"

#include "paths/safe_name.hpp"

namespace paths {

std::optional<DropId> DropId::check(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  // Works on bytes, so a non-ASCII letter is refused: all its UTF-8 bytes are 0x80 or higher.
  for (unsigned char c : text) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
              c == '_' || c == '+';
    if (!ok) return std::nullopt;
  }
  // The byte test alone would pass "..", which consists of permitted dots, so the file name rule
  // is checked separately.
  if (!is_safe_name(text)) return std::nullopt;
  return DropId(std::string(text));
}

}  // namespace paths
