// PNG files made at test time with libpng: patterned pixels in any colour type, bit depth and
// compression, and padding to an exact file size with an ancillary chunk.
#pragma once
#include <cstdint>
#include <string>

namespace fakes::png {

enum class Color { rgba, rgb, grey, grey_alpha };

struct Options {
  Color color = Color::rgba;
  int bit_depth = 8;     // 8 or 16
  int compression = 6;   // zlib level 0-9
  bool text_chunk = false;  // a tEXt chunk before the pixels
};

// Pixels that differ with the seed; alpha 255 everywhere, red = green = blue when `grey`.
std::string pattern(std::uint32_t width, std::uint32_t height, std::uint32_t seed, bool grey = false);
// Encodes RGBA pixels (width × height × 4) in the given form (alpha dropped for rgb and grey).
std::string encode(std::uint32_t width, std::uint32_t height, const std::string& rgba, Options options = {});
// A patterned image, encoded.
std::string image(std::uint32_t width, std::uint32_t height, std::uint32_t seed = 1, Options options = {});
// Pads a PNG to exactly `total` bytes with a tEXt chunk before IEND (total must leave room).
std::string pad_to(const std::string& png, std::size_t total);

}  // namespace fakes::png
