// PNG decoding into 8-bit RGBA with libpng, within limits set before any pixel is decoded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace skin {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string pixels;  // width × height × 4 bytes, rows top to bottom
};

struct DecodeLimits {
  std::uint32_t max_width = 2048;
  std::uint32_t max_height = 2048;
};

enum class DecodeStatus {
  ok,
  unreadable,  // not a PNG, or its data is broken or cut short
  too_large,   // a readable header whose dimensions exceed the limits; nothing was decoded
};

struct Decoded {
  DecodeStatus status = DecodeStatus::unreadable;
  RgbaImage image;  // with too_large: width and height from the header, no pixels
};

// Decodes the bytes as PNG whatever they begin with. Grey becomes equal red, green and blue, a
// missing alpha becomes 255, palettes and transparency chunks are expanded, 16-bit samples are
// scaled to 8 bits. Ancillary chunks are held to a small memory budget.
Decoded decode_png(std::string_view bytes, DecodeLimits limits = {});

}  // namespace skin
