// Typed readings of the game's own settings files: options.txt (video settings) and
// config/iris.properties (the shader loader). They take the file's text (empty for a missing,
// unreadable or non-UTF-8 file) and never fail: what does not parse is absent.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fps_doctor {

struct VideoOptions {
  std::optional<std::string> graphics_preset;
  std::optional<std::uint32_t> max_fps;
  std::optional<std::uint32_t> render_distance;
  std::optional<bool> enable_vsync;
  bool operator==(const VideoOptions&) const = default;
};

struct IrisOptions {
  std::optional<std::string> shader_pack;
  std::optional<std::uint32_t> max_shadow_render_distance;
  std::optional<bool> enable_shaders;
  bool operator==(const IrisOptions&) const = default;
};

// The last line of a key decides; an unparsable last line leaves its field absent.
VideoOptions read_options_txt(std::string_view text);
IrisOptions read_iris_properties(std::string_view text);

// An optional '+', then decimal digits only, at most 4294967295.
std::optional<std::uint32_t> parse_u32_setting(std::string_view value);

}  // namespace fps_doctor
