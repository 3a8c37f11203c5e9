/*
 * Splits a path text into components by its characters alone, without asking the file system, and
 * appends them to a base folder only once the whole text has been accepted.
 */
#include "util/relative_path.hpp"

namespace util {

static bool is_separator(char c) { return c == '/' || c == '\\'; }

static bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::optional<std::vector<std::string_view>> split_relative_path(std::string_view path) {
  if (!path.empty() && is_separator(path.front())) return std::nullopt;
  if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') return std::nullopt;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The bound is inclusive so that the empty part after a trailing separator is visited too: "a/"
  // gives "a", then "" at start 2, which is dropped.
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    std::string_view part = path.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  // "", "." or "./" would name the base folder itself.
  if (parts.empty()) return std::nullopt;
  // The views point into path, whose bytes must outlive them.
  return parts;
}

std::optional<std::filesystem::path> join_relative(const std::filesystem::path& base, std::string_view path) {
  auto parts = split_relative_path(path);
  if (!parts) return std::nullopt;
  std::filesystem::path out = base;
  for (std::string_view part : *parts) out /= std::filesystem::path(std::string(part));
  return out;
}

}  // namespace util
