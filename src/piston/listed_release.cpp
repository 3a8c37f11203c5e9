/*
 * Decides from id and type alone whether a version is offered, reading the id piece by piece:
 * "26.1" passes, while "1.21.4" fails because 1 is below 26.
 */
#include <cstdint>

#include "piston/version_list.hpp"

namespace piston {

bool is_listed_release(std::string_view id, std::string_view type) {
  if (type != "release") return false;
  std::size_t pieces = 0;
  std::uint64_t first = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = id.find('.', start);
    std::string_view piece = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (piece.empty()) return false;
    for (char c : piece) {
      if (c < '0' || c > '9') return false;
      if (pieces == 0) {
        first = first * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit bounds the next product, so a very long first piece cannot wrap
        // the 64-bit sum.
        if (first > UINT32_MAX) return false;
      }
    }
    ++pieces;
    if (pieces > 3) return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return pieces >= 2 && first >= 26;
}

}  // namespace piston
