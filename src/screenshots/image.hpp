// The image work of the screenshots: PNG decoding with a memory limit (libpng) inside the
// launcher's pixel budget, the preview decoded row by row, the preview's
// size rule and triangle resampling, the preview JPEG (libjpeg-turbo) and the clipboard bitmap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/pixel_budget.hpp"

namespace screenshots {

// The most a decoded image may take (8-bit RGBA in memory).
inline constexpr std::size_t kDecodeLimit = 512u << 20;

// 8-bit RGBA, rows top to bottom, no padding.
struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes a PNG from an open file descriptor (it stays open), whatever its colour type and depth,
// into 8-bit RGBA. Refuses an image whose pixels would pass `limit` bytes before allocating them.
// The error is a short description ("not a PNG file", "image too large (…)", libpng's text).
struct Decoded {
  bool ok = false;
  Image image;
  std::string error;
};
Decoded decode_png_fd(int fd, std::size_t limit = kDecodeLimit);

// Takes `copies` × the pixels of the PNG in `fd` (read from its header) from the launcher's pixel
// budget, waiting while other decodes hold it; an empty permit when the decoder will refuse it.
lib::PixelBudget::Permit hold_pixels(int fd, unsigned copies, std::size_t limit = kDecodeLimit);

// The preview of the PNG in `fd` (preview_size, resampled), decoded with the least memory: a
// non-interlaced image that shrinks is read row by row and resampled as its rows arrive, holding
// only the rows under the filter's reach; any other is decoded whole and then resampled. What it
// holds is taken from the launcher's pixel budget first. Errors as decode_png_fd's.
Decoded decode_preview_fd(int fd, std::size_t limit = kDecodeLimit);
Decoded decode_png_memory(const std::string& bytes, std::size_t limit = kDecodeLimit);

// The preview size of a w × h image: unchanged up to 480 on the longer side, else fitted into
// the box of 480 on that side with the aspect kept (1920 × 1080 → 480 × 270, 1000 × 501 → 479 × 240).
std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t w, std::uint32_t h);

// Triangle-filter resampling, vertical pass first into floats, then horizontal; the filter's reach
// grows with the reduction. Channels (alpha too) are filtered as stored.
Image resample(const Image& src, std::uint32_t w, std::uint32_t h);

// The preview JPEG of RGBA pixels (alpha dropped): baseline, JFIF 1.02 with density 1×1 and no
// unit, 4:4:4, quality 78, standard Huffman tables. Empty with `error` set on failure.
std::string encode_preview_jpeg(const Image& img, std::string& error);

// The clipboard bitmap: a 40-byte BITMAPINFOHEADER (32 bits, bottom-up rows) and the pixels as
// B, G, R, A, built in one buffer of its exact size.
std::string dib_block(const Image& img);

}  // namespace screenshots
