#include "screenshots/image.hpp"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include "core/pixel_budget.hpp"

namespace screenshots {

namespace {

struct PngErr {
  std::jmp_buf jump;
  char message[256] = {};
};

void png_error_fn(png_structp png, png_const_charp msg) {
  auto* e = static_cast<PngErr*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", msg ? msg : "damaged PNG data");
  std::longjmp(e->jump, 1);
}
void png_warning_fn(png_structp, png_const_charp) {}

struct MemSource {
  const std::string* bytes;
  std::size_t at;
};

void read_fd(png_structp png, png_bytep out, png_size_t n) {
  int fd = *static_cast<int*>(png_get_io_ptr(png));
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd, out + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) png_error(png, r == 0 ? "the file ends early" : std::strerror(errno));
    done += static_cast<std::size_t>(r);
  }
}

void read_mem(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<MemSource*>(png_get_io_ptr(png));
  if (src->bytes->size() - src->at < n) png_error(png, "the file ends early");
  std::memcpy(out, src->bytes->data() + src->at, n);
  src->at += n;
}

// Takes the decoded rows of a non-interlaced image one at a time, top to bottom, instead of one
// buffer of the whole image.
struct RowSink {
  virtual ~RowSink() = default;
  virtual std::uint32_t width() const = 0;
  virtual std::uint32_t height() const = 0;
  virtual std::uint8_t* row() = 0;  // where the next row is decoded
  virtual void push(std::uint32_t y) = 0;
  virtual Image take() = 0;
};

// Reads the image through `reader` (fd or memory); with `sink`, row by row into it. Every C++
// object lives outside the setjmp frame's unwinding: the pixel buffer and the row pointers (or the
// sink's buffers) are built before any libpng call that may jump back.
Decoded decode(png_rw_ptr reader, void* io, std::size_t limit, RowSink* sink = nullptr) {
  Decoded out;
  PngErr err;
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, png_error_fn, png_warning_fn);
  if (!png) {
    out.error = "out of memory";
    return out;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(err.jump)) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    out.image = {};
    out.error = err.message[0] ? err.message : "out of memory";
    return out;
  }
  // Ancillary chunks are bounded too, so a crafted file cannot make libpng hold much besides the pixels.
  png_set_chunk_malloc_max(png, 8u << 20);
  // The bound alone is only a warning on read ("chunk data is too large"): libpng would still
  // allocate and clear what a chunk declares. Such errors are fatal here, and every ancillary chunk
  // but tRNS (the only one the pixels depend on) is skipped unread.
  png_set_benign_errors(png, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(png, io, reader);
  png_byte sig[8];
  reader(png, sig, 8);
  if (png_sig_cmp(sig, 0, 8) != 0) png_error(png, "not a PNG file");
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (static_cast<std::uint64_t>(w) * h * 4 > limit) {
    std::snprintf(err.message, sizeof err.message, "image too large (%u × %u pixels)", w, h);
    std::longjmp(err.jump, 1);
  }
  int color = png_get_color_type(png, info);
  png_set_expand(png);  // palette → RGB, grey under 8 bits → 8 bits, tRNS → alpha
  png_set_strip_16(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4) png_error(png, "unexpected pixel layout");
  if (sink) {
    if (w != sink->width() || h != sink->height() || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
      png_error(png, "unexpected image header");
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, sink->row(), nullptr);
      sink->push(y);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.image = sink->take();
    out.ok = true;
    return out;
  }
  out.image.width = w;
  out.image.height = h;
  out.image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.image.rgba.data() + static_cast<std::size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.ok = true;
  return out;
}

std::uint32_t round_dim(double v) {
  double r = std::round(v);  // halves away from zero
  if (r < 0) r = 0;
  if (r > 4294967295.0) r = 4294967295.0;
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(r));
}

// The weights of one axis: for each output pixel, its first source index and the normalised weights.
struct Taps {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> count;
  std::vector<float> weights;  // count[o] entries per output, at offset[o]
  std::vector<std::size_t> offset;
};

Taps taps(std::uint32_t src, std::uint32_t dst) {
  Taps t;
  double ratio = static_cast<double>(src) / dst;
  double reach = std::max(1.0, ratio);
  t.first.resize(dst);
  t.count.resize(dst);
  t.offset.resize(dst);
  for (std::uint32_t o = 0; o < dst; ++o) {
    double c = (o + 0.5) * ratio;
    long lo = std::max(0L, static_cast<long>(std::floor(c - reach)));
    long hi = std::min(static_cast<long>(src), static_cast<long>(std::ceil(c + reach)));
    t.offset[o] = t.weights.size();
    double sum = 0;
    std::size_t start = t.weights.size();
    for (long i = lo; i < hi; ++i) {
      double wgt = 1.0 - std::abs(i + 0.5 - c) / reach;
      if (wgt < 0) wgt = 0;
      t.weights.push_back(static_cast<float>(wgt));
      sum += wgt;
    }
    if (sum > 0)
      for (std::size_t k = start; k < t.weights.size(); ++k) t.weights[k] = static_cast<float>(t.weights[k] / sum);
    t.first[o] = static_cast<std::uint32_t>(lo);
    t.count[o] = static_cast<std::uint32_t>(hi - lo);
  }
  return t;
}

std::uint8_t to_byte(float v) {
  float r = std::round(v);
  return static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

// One source row's share of an output row of the vertical pass.
void accumulate(float* row, const std::uint8_t* s, float wgt, std::size_t stride) {
  for (std::size_t i = 0; i < stride; ++i) row[i] += wgt * s[i];
}

// The horizontal pass of one row of the vertical pass's floats.
void horizontal(const float* row, const Taps& tx, std::uint32_t w, std::uint8_t* o) {
  for (std::uint32_t x = 0; x < w; ++x) {
    float acc[4] = {0, 0, 0, 0};
    for (std::uint32_t k = 0; k < tx.count[x]; ++k) {
      float wgt = tx.weights[tx.offset[x] + k];
      const float* p = row + static_cast<std::size_t>(tx.first[x] + k) * 4;
      for (int c = 0; c < 4; ++c) acc[c] += wgt * p[c];
    }
    for (int c = 0; c < 4; ++c) o[x * 4 + c] = to_byte(acc[c]);
  }
}

// Resamples rows as they are decoded, holding only the rows under the filter's reach: the
// arithmetic of resample(), in the same order, on a ring of accumulating rows.
class RowResampler final : public RowSink {
 public:
  RowResampler(std::uint32_t sw, std::uint32_t sh, std::uint32_t dw, std::uint32_t dh);
  std::uint32_t width() const override { return sw_; }
  std::uint32_t height() const override { return sh_; }
  std::uint8_t* row() override { return row_.data(); }
  void push(std::uint32_t ys) override;
  Image take() override;
  // The pixels (RGBA bytes / 4) it holds while it works.
  std::uint64_t pixels_held() const;

 private:
  float* open_row(std::uint32_t y) { return ring_.data() + (y % slots_) * stride_; }
  void finish_row(std::uint32_t y);

  std::uint32_t sw_, sh_;
  std::size_t stride_;
  Taps ty_, tx_;
  std::size_t slots_ = 1;
  std::vector<std::uint8_t> row_;
  std::vector<float> ring_;
  Image out_;
  std::uint32_t done_ = 0;  // output rows before this one are finished
};

RowResampler::RowResampler(std::uint32_t sw, std::uint32_t sh, std::uint32_t dw, std::uint32_t dh)
    : sw_(sw), sh_(sh), stride_(static_cast<std::size_t>(sw) * 4), ty_(taps(sh, dh)), tx_(taps(sw, dw)) {
  // The most output rows open at once: from the first one not yet finished to the last one the
  // source row reaches.
  std::uint32_t lowest_open = 0, highest = 0;
  for (std::uint32_t ys = 0; ys < sh; ++ys) {
    while (lowest_open < dh && ty_.first[lowest_open] + ty_.count[lowest_open] <= ys) ++lowest_open;
    while (highest + 1 < dh && ty_.first[highest + 1] <= ys) ++highest;
    if (highest >= lowest_open) slots_ = std::max<std::size_t>(slots_, highest - lowest_open + 1);
  }
  row_.resize(stride_);
  ring_.assign(slots_ * stride_, 0.0f);
  out_.width = dw;
  out_.height = dh;
  out_.rgba.resize(static_cast<std::size_t>(dw) * dh * 4);
}

std::uint64_t RowResampler::pixels_held() const {
  return sw_ + static_cast<std::uint64_t>(slots_) * sw_ * 4 + static_cast<std::uint64_t>(out_.width) * out_.height;
}

void RowResampler::finish_row(std::uint32_t y) {
  float* row = open_row(y);
  horizontal(row, tx_, out_.width, out_.rgba.data() + static_cast<std::size_t>(y) * out_.width * 4);
  std::fill(row, row + stride_, 0.0f);
}

void RowResampler::push(std::uint32_t ys) {
  for (std::uint32_t y = done_; y < out_.height && ty_.first[y] <= ys; ++y)
    if (ys < ty_.first[y] + ty_.count[y])
      accumulate(open_row(y), row_.data(), ty_.weights[ty_.offset[y] + (ys - ty_.first[y])], stride_);
  while (done_ < out_.height && ty_.first[done_] + ty_.count[done_] <= ys + 1) finish_row(done_++);
}

Image RowResampler::take() {
  while (done_ < out_.height) finish_row(done_++);
  return std::move(out_);
}

// The header of the PNG in `fd` when the decoder will decode it (nothing when it refuses it).
std::optional<lib::PngHeader> decodable_header(int fd, std::size_t limit) {
  char head[lib::kPngHeaderBytes];
  ssize_t got = ::pread(fd, head, sizeof head, 0);
  auto header = got > 0 ? lib::read_png_header(std::string_view(head, static_cast<std::size_t>(got))) : std::nullopt;
  if (!header || static_cast<std::uint64_t>(header->width) * header->height * 4 > limit) return std::nullopt;
  return header;
}

struct JpegErr {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

void jpeg_error_exit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void write_u16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void write_u32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

Decoded decode_png_fd(int fd, std::size_t limit) { return decode(read_fd, &fd, limit); }

Decoded decode_png_memory(const std::string& bytes, std::size_t limit) {
  MemSource src{&bytes, 0};
  return decode(read_mem, &src, limit);
}

std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t w, std::uint32_t h) {
  std::uint32_t m = std::max(w, h);
  if (m <= 480) return {w, h};
  double s = 480.0 / m;
  std::uint32_t bw = round_dim(w * s), bh = round_dim(h * s);
  double r = std::min(static_cast<double>(bw) / w, static_cast<double>(bh) / h);
  return {round_dim(w * r), round_dim(h * r)};
}

Image resample(const Image& src, std::uint32_t w, std::uint32_t h) {
  Image out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  if (src.width == 0 || src.height == 0) return out;
  // Vertical: src.width × h floats.
  Taps ty = taps(src.height, h);
  std::vector<float> mid(static_cast<std::size_t>(src.width) * h * 4, 0.0f);
  const std::size_t stride = static_cast<std::size_t>(src.width) * 4;
  for (std::uint32_t y = 0; y < h; ++y) {
    float* row = mid.data() + y * stride;
    for (std::uint32_t k = 0; k < ty.count[y]; ++k)
      accumulate(row, src.rgba.data() + (ty.first[y] + k) * stride, ty.weights[ty.offset[y] + k], stride);
  }
  Taps tx = taps(src.width, w);
  for (std::uint32_t y = 0; y < h; ++y)
    horizontal(mid.data() + y * stride, tx, w, out.rgba.data() + static_cast<std::size_t>(y) * w * 4);
  return out;
}

lib::PixelBudget::Permit hold_pixels(int fd, unsigned copies, std::size_t limit) {
  auto header = decodable_header(fd, limit);
  if (!header) return {};
  return lib::pixel_budget().acquire(static_cast<std::uint64_t>(copies) * header->width * header->height);
}

Decoded decode_preview_fd(int fd, std::size_t limit) {
  auto header = decodable_header(fd, limit);
  if (!header) return decode_png_fd(fd, limit);
  const auto [w, h] = preview_size(header->width, header->height);
  const bool shrink = w != header->width || h != header->height;
  if (shrink && !header->interlaced) {
    RowResampler rows(header->width, header->height, w, h);
    auto permit = lib::pixel_budget().acquire(rows.pixels_held());
    return decode(read_fd, &fd, limit, &rows);
  }
  // Interlaced rows arrive in seven passes: the whole image is decoded, then resampled.
  const std::uint64_t whole = static_cast<std::uint64_t>(header->width) * header->height;
  auto permit = lib::pixel_budget().acquire(shrink ? whole + static_cast<std::uint64_t>(header->width) * h * 4 : whole);
  Decoded d = decode(read_fd, &fd, limit);
  if (d.ok && shrink) d.image = resample(d.image, w, h);
  return d;
}

std::string encode_preview_jpeg(const Image& img, std::string& error) {
  jpeg_compress_struct cinfo;
  JpegErr err;
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(img.width) * 3);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_error_exit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buf);
    error = err.message;
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buf, &len);
  cinfo.image_width = img.width;
  cinfo.image_height = img.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 78, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 2;
  cinfo.density_unit = 0;
  cinfo.X_density = 1;
  cinfo.Y_density = 1;
  cinfo.optimize_coding = FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* src = img.rgba.data() + static_cast<std::size_t>(cinfo.next_scanline) * img.width * 4;
    for (std::uint32_t x = 0; x < img.width; ++x) {
      rgb[x * 3] = src[x * 4];
      rgb[x * 3 + 1] = src[x * 4 + 1];
      rgb[x * 3 + 2] = src[x * 4 + 2];
    }
    JSAMPROW row = rgb.data();
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buf), len);
  std::free(buf);
  return out;
}

std::string dib_block(const Image& img) {
  const std::size_t pixels = static_cast<std::size_t>(img.width) * img.height * 4;
  std::string b(40 + pixels, '\0');
  write_u32(b, 0, 40);
  write_u32(b, 4, img.width);
  write_u32(b, 8, img.height);
  write_u16(b, 12, 1);
  write_u16(b, 14, 32);
  write_u32(b, 16, 0);
  write_u32(b, 20, static_cast<std::uint32_t>(pixels));
  write_u32(b, 24, 2835);
  write_u32(b, 28, 2835);
  std::size_t at = 40;
  for (std::uint32_t row = img.height; row-- > 0;) {
    const std::uint8_t* p = img.rgba.data() + static_cast<std::size_t>(row) * img.width * 4;
    for (std::uint32_t x = 0; x < img.width; ++x, p += 4) {
      b[at++] = static_cast<char>(p[2]);
      b[at++] = static_cast<char>(p[1]);
      b[at++] = static_cast<char>(p[0]);
      b[at++] = static_cast<char>(p[3]);
    }
  }
  return b;
}

}  // namespace screenshots
