/*
 * Finds the player's graphics backend by scanning options.txt line by line. An unreadable file and
 * an unrecognised value both end as `unset`, so callers have no error to handle.
 */
#include "instance/options.hpp"

#include "instance/text.hpp"
#include "util/fs.hpp"

namespace instance {

RendererPreference parse_backend_preference(std::string_view text) {
  static constexpr std::string_view key = "preferredGraphicsBackend:";
  RendererPreference result = RendererPreference::unset;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Moved on before the `continue` below, which would otherwise look at the same line for ever.
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim_unicode_space(line);
    if (line.size() < key.size() || !line.starts_with(key)) continue;
    std::string_view value = trim_unicode_space(line.substr(key.size()));
    while (!value.empty() && value.front() == '"') value.remove_prefix(1);
    while (!value.empty() && value.back() == '"') value.remove_suffix(1);
    // There is no early return: a later line overrides an earlier one, and an unknown value sets
    // the result back to unset. `preferredGraphicsBackend:"vulkan"` has lost its quotes by now and
    // gives vulkan.
    if (value == "default") result = RendererPreference::default_;
    else if (value == "opengl") result = RendererPreference::opengl;
    else if (value == "vulkan") result = RendererPreference::vulkan;
    else result = RendererPreference::unset;
    if (end == text.size()) break;
  }
  return result;
}

RendererPreference read_backend_preference(const std::filesystem::path& game_dir) {
  auto text = read_regular_file(game_dir / "options.txt", 16 * 1024 * 1024);
  if (!text || !valid_utf8(*text)) return RendererPreference::unset;
  return parse_backend_preference(*text);
}

}  // namespace instance
