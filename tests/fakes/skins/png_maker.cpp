/*
 * Builds PNG images in memory. A seeded generator yields RGBA pixels, and a libpng encoder picks
 * from them the channels the chosen colour type needs and appends its output to a string. A
 * finished file can then be grown to an exact size by splicing in one more chunk, whose length and
 * CRC are written by hand. No state is kept between calls, so equal arguments give equal pixels.
 */
#include "png_maker.hpp"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace fakes::png {

namespace {

void write_to_string(png_structp p, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
}
// Passed explicitly because libpng, given a null flush function, falls back to one that treats the
// io pointer as a FILE*, and here that pointer is a std::string.
void flush_nothing(png_structp) {}

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the reflected
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void put32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

std::string pattern(std::uint32_t width, std::uint32_t height, std::uint32_t seed, bool grey) {
  std::string px(static_cast<std::size_t>(width) * height * 4, '\0');
  std::uint32_t x = seed * 2654435761u + 12345u;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    x = x * 1103515245u + 12345u;
    // The lowest eight bits of the state go unused; in a generator modulo 2^32 they repeat
    // soonest.
    unsigned char r = static_cast<unsigned char>(x >> 24);
    unsigned char g = grey ? r : static_cast<unsigned char>(x >> 16);
    unsigned char b = grey ? r : static_cast<unsigned char>(x >> 8);
    px[i] = static_cast<char>(r);
    px[i + 1] = static_cast<char>(g);
    px[i + 2] = static_cast<char>(b);
    px[i + 3] = static_cast<char>(0xFF);
  }
  return px;
}

std::string encode(std::uint32_t width, std::uint32_t height, const std::string& rgba, Options o) {
  std::string out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // With no error handler of its own, libpng reports a failure by jumping back here, where the
  // structs are freed before throwing.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    throw std::runtime_error("png encode failed");
  }
  png_set_write_fn(p, &out, write_to_string, flush_nothing);
  png_set_compression_level(p, o.compression);
  int type = o.color == Color::rgba ? PNG_COLOR_TYPE_RGBA
             : o.color == Color::rgb ? PNG_COLOR_TYPE_RGB
             : o.color == Color::grey ? PNG_COLOR_TYPE_GRAY
                                      : PNG_COLOR_TYPE_GRAY_ALPHA;
  png_set_IHDR(p, info, width, height, o.bit_depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The text has to be set before png_write_info, which is what puts it ahead of the pixels.
  if (o.text_chunk) {
    png_text t{};
    t.compression = PNG_TEXT_COMPRESSION_NONE;
    t.key = const_cast<char*>("Comment");
    t.text = const_cast<char*>("made by a test");
    png_set_text(p, info, &t, 1);
  }
  png_write_info(p, info);
  int channels = o.color == Color::rgba ? 4 : o.color == Color::rgb ? 3 : o.color == Color::grey ? 1 : 2;
  int bytes_per = o.bit_depth / 8;
  // Three grey_alpha pixels at 16 bits need 3 * 2 * 2 = 12 bytes.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * channels * bytes_per);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::size_t k = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* px = reinterpret_cast<const unsigned char*>(rgba.data()) + (static_cast<std::size_t>(y) * width + x) * 4;
      unsigned char samples[4] = {px[0], px[1], px[2], px[3]};
      int pick[4];
      int n = 0;
      if (o.color == Color::rgba) pick[0] = 0, pick[1] = 1, pick[2] = 2, pick[3] = 3, n = 4;
      else if (o.color == Color::rgb) pick[0] = 0, pick[1] = 1, pick[2] = 2, n = 3;
      else if (o.color == Color::grey) pick[0] = 0, n = 1;
      else pick[0] = 0, pick[1] = 3, n = 2;
      for (int c = 0; c < n; ++c) {
        unsigned char v = samples[pick[c]];
        row[k++] = v;
        // Both bytes are equal, so PNG's big-endian sample order needs no swap: 0x80 becomes
        // 0x8080.
        if (bytes_per == 2) row[k++] = v;  // v * 257: scales back to v exactly
      }
    }
    png_write_row(p, row.data());
  }
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &info);
  return out;
}

std::string image(std::uint32_t width, std::uint32_t height, std::uint32_t seed, Options options) {
  // Grey output keeps only the red sample, so an equal-channel pattern loses no colour.
  bool grey = options.color == Color::grey || options.color == Color::grey_alpha;
  return encode(width, height, pattern(width, height, seed, grey), options);
}

// A chunk costs 12 bytes besides its data, and the data starts with the 8 bytes of "Comment" and
// its terminator, so total must exceed the current size by at least 20. Growing 100 bytes to 150
// gives data_len 38, of which 30 are filler. The splice point assumes the file ends in a 12-byte
// IEND chunk.
std::string pad_to(const std::string& png, std::size_t total) {
  std::size_t iend = png.size() - 12;
  std::size_t data_len = total - png.size() - 12;
  std::string chunk_body = "tEXt";
  chunk_body += "Comment";
  chunk_body.push_back('\0');
  chunk_body.append(data_len - 8, 'x');
  std::string chunk;
  put32(chunk, static_cast<std::uint32_t>(data_len));
  chunk += chunk_body;
  // The CRC covers the chunk's type and data but not its length field.
  put32(chunk, crc32(chunk_body));
  return png.substr(0, iend) + chunk + png.substr(iend);
}

}  // namespace fakes::png
