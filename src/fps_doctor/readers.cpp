/*
 * Parses the text of two settings files into structs of optionals. Both readers walk the lines
 * with for_each_line, split each at its first separator and assign the fields whose keys they
 * know, ignoring other keys. The lines are views into the caller's text, so text that is kept is
 * copied into a std::string.
 */
#include "fps_doctor/readers.hpp"

#include "util/text.hpp"

namespace fps_doctor {

namespace {

// Calls fn(line) for each line: cut at '\n', one '\r' before it dropped, no empty last line
// after a final line feed.
template <typename F>
void for_each_line(std::string_view text, F fn) {
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

std::optional<bool> parse_bool(std::string_view v) {
  if (v == "true") return true;
  if (v == "false") return false;
  return std::nullopt;
}

// Leading white space only (the properties format keeps trailing space as part of a line).
std::string_view trim_start(std::string_view s) {
  // The trimmed view points into s, so the distance between the two data pointers is the amount of
  // leading space. The suffix of s from there keeps its trailing space.
  std::string_view t = util::trim_unicode_space(s);
  if (t.empty()) return t;
  return s.substr(static_cast<std::size_t>(t.data() - s.data()));
}

// Turns \n, \r and \t into control characters; another escaped character stands for itself, so
// "\:" gives ":" and "\\" gives one backslash.
std::string unescape_properties(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 == raw.size()) break;  // a lone backslash at the end is dropped
    char e = raw[++i];
    out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
  }
  return out;
}

}  // namespace

std::optional<std::uint32_t> parse_u32_setting(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
    // Checking inside the loop keeps n small enough that the next multiplication by 10 cannot wrap
    // in 64 bits. 4294967296 is refused at its last digit.
    if (n > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

VideoOptions read_options_txt(std::string_view text) {
  VideoOptions o;
  for_each_line(text, [&](std::string_view line) {
    line = util::trim_unicode_space(line);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view key = util::trim_unicode_space(line.substr(0, colon));
    // Cuts at the first colon only, so a value may contain more of them. Space goes before the
    // quotes, because quotes behind a space would not be at the edge.
    std::string_view value = util::trim_double_quotes(util::trim_unicode_space(line.substr(colon + 1)));
    if (key == "maxFps") o.max_fps = parse_u32_setting(value);
    else if (key == "renderDistance") o.render_distance = parse_u32_setting(value);
    else if (key == "enableVsync") o.enable_vsync = parse_bool(value);
    else if (key == "graphicsPreset") o.graphics_preset = std::string(value);
  });
  return o;
}

IrisOptions read_iris_properties(std::string_view text) {
  IrisOptions o;
  for_each_line(text, [&](std::string_view line) {
    line = trim_start(line);
    if (line.empty() || line.front() == '#' || line.front() == '!') return;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view key = util::trim_unicode_space(line.substr(0, eq));
    // Trimming comes before unescaping, so a tab or line feed written as an escape at the edge of
    // the value survives.
    std::string value = unescape_properties(util::trim_unicode_space(line.substr(eq + 1)));
    if (key == "shaderPack") o.shader_pack = std::move(value);
    else if (key == "enableShaders") o.enable_shaders = parse_bool(value);
    else if (key == "maxShadowRenderDistance") o.max_shadow_render_distance = parse_u32_setting(value);
  });
  return o;
}

}  // namespace fps_doctor
