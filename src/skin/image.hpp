// The gate every skin passes (size, readable PNG, 64×64 or 64×32) and the pixel identity that
// tells two skins apart however their PNG data was compressed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.hpp"

namespace skin {

inline constexpr std::size_t MAX_SKIN_BYTES = 262'144;

struct SkinIdentity {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string rgba;

  bool operator==(const SkinIdentity&) const = default;
};

// (64, 64) or (64, 32), or the state error with the sentence the player sees. Nothing is decoded
// for a file over MAX_SKIN_BYTES.
lib::Result<std::pair<std::uint32_t, std::uint32_t>> check_skin_png(std::string_view bytes);

// The image as 8-bit RGBA, or nothing when it does not decode as PNG (or is far larger than any
// skin or cape could be).
std::optional<SkinIdentity> image_identity(std::string_view bytes);

// The most Base64 text that can stand for `max_bytes` bytes (padded).
std::size_t base64_limit(std::size_t max_bytes);
// Standard Base64 with canonical padding, decoded only when the text is no longer than
// base64_limit(max_bytes): too_long tells a text refused unread from one that does not decode.
struct PngText {
  std::optional<std::string> bytes;
  bool too_long = false;
  std::size_t size = 0;  // when too_long: the byte count the text stands for, padding taken off
};
PngText decode_png_text(std::string_view text, std::size_t max_bytes);

}  // namespace skin
