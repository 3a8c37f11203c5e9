/*
 * Turns raw text into the escaped pieces of request addresses, so that a key, slug or id cannot
 * alter the structure of the address or JSON value it is placed in.
 */
#include "modrinth/address.hpp"

#include <fmt/format.h>

#include "util/url.hpp"

namespace modrinth {

std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Every pair adds at least its '=', so even an empty key with an empty value is separated from
    // the next pair.
    if (!out.empty()) out.push_back('&');
    out += util::form_encode(key);
    out.push_back('=');
    out += util::form_encode(value);
  }
  return out;
}

std::string path_segment(std::string_view text) {
  std::string out = util::percent_encode(text);
  // "." and ".." would be read as dot segments; spell their dots out.
  if (out == "." || out == "..") {
    std::string dots;
    for (std::size_t i = 0; i < out.size(); ++i) dots += "%2E";
    return dots;
  }
  return out;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  // Unsigned matters: where char is signed, a UTF-8 byte from 0x80 up would be negative and pass
  // the 0x20 test below.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) out += fmt::format("\\u{:04x}", c);
        else out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
  return out;
}

std::string project_page(std::string_view slug) { return fmt::format("{}/mod/{}", SITE_ORIGIN, path_segment(slug)); }

}  // namespace modrinth
