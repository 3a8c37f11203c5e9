#include "modrinth/address.hpp"

#include <fmt/format.h>

#include "paths/safe_name.hpp"
#include "util/url.hpp"

namespace modrinth {

namespace {

bool ascii_alnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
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

bool is_safe_drop_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (unsigned char c : id)
    if (!(ascii_alnum(c) || c == '.' || c == '-' || c == '_' || c == '+')) return false;
  return paths::is_safe_name(id);
}

std::string project_page(std::string_view slug) { return fmt::format("{}/mod/{}", SITE_ORIGIN, path_segment(slug)); }

}  // namespace modrinth
