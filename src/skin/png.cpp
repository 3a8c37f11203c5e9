#include "skin/png.hpp"

#include <png.h>

#include "core/pixel_budget.hpp"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace skin {

namespace {

// Everything the libpng callbacks and the jump target touch is plain data: a longjmp out of
// libpng must not skip a destructor.
struct Source {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (n > s->size - s->pos) png_error(png, "data cut short");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

void on_error(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

struct Raw {
  DecodeStatus status;
  std::uint32_t width;
  std::uint32_t height;
  unsigned char* pixels;  // malloc'd, width × height × 4
};

void decode_raw(const unsigned char* data, std::size_t size, DecodeLimits limits, Raw* out) {
  out->status = DecodeStatus::unreadable;
  out->width = out->height = 0;
  out->pixels = nullptr;

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return;
  }
  Source src{data, size, 0};
  unsigned char* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    std::free(pixels);
    png_destroy_read_struct(&png, &info, nullptr);
    out->status = DecodeStatus::unreadable;
    out->pixels = nullptr;
    return;
  }
  png_set_read_fn(png, &src, read_from_memory);
  // Text, profiles and unknown chunks may not make the decoder hold more than this.
  png_set_chunk_malloc_max(png, 1u << 20);
  png_set_chunk_cache_max(png, 64);
  // On read the bound above is only a warning: a chunk declaring more would still be allocated and
  // cleared. Such errors are fatal, and every ancillary chunk but tRNS is skipped unread.
  png_set_benign_errors(png, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (width > limits.max_width || height > limits.max_height) {
    png_destroy_read_struct(&png, &info, nullptr);
    out->status = DecodeStatus::too_large;
    out->width = width;
    out->height = height;
    return;
  }

  int color = png_get_color_type(png, info);
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected layout");

  std::size_t stride = static_cast<std::size_t>(width) * 4;
  pixels = static_cast<unsigned char*>(std::malloc(stride * height + 1));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height + 1)));
  if (!pixels || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + stride * y;
  png_read_image(png, rows);
  png_read_end(png, nullptr);

  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  out->status = DecodeStatus::ok;
  out->width = width;
  out->height = height;
  out->pixels = pixels;
}

}  // namespace

Decoded decode_png(std::string_view bytes, DecodeLimits limits) {
  // The decoder's buffer and the copy made of it, taken from the launcher's pixel budget first.
  lib::PixelBudget::Permit permit;
  if (auto header = lib::read_png_header(bytes); header && header->width <= limits.max_width && header->height <= limits.max_height)
    permit = lib::pixel_budget().acquire(2ull * header->width * header->height);
  Raw raw{};
  decode_raw(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), limits, &raw);
  Decoded d;
  d.status = raw.status;
  d.image.width = raw.width;
  d.image.height = raw.height;
  if (raw.pixels) {
    d.image.pixels.assign(reinterpret_cast<const char*>(raw.pixels), static_cast<std::size_t>(raw.width) * raw.height * 4);
    std::free(raw.pixels);
  }
  return d;
}

}  // namespace skin
