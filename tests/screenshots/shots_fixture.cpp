/*
 * Gives the screenshot tests a private environment and the files they work on. A global test
 * environment prepares the process before the first test; after that, tests call reset() and build
 * folders, PNG files and timestamps as they need them. Both PNG writers run libpng into a string
 * in memory through the same append callback, so the bytes can be decoded directly or written to
 * disk.
 */
#include "shots_fixture.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "paths/paths.hpp"
#include "support/home.hpp"

namespace shots {

namespace {

// The program's home with a run folder of its own, and no session bus or display of the user's.
struct HomeEnv : ::testing::Environment {
  void SetUp() override {
    fs::path run = support::home() / "run";
    fs::create_directories(run);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    // With neither variable set, code that looks for a session bus or X display there can't reach
    // the desktop of whoever runs the tests.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DISPLAY");
  }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// and deletes the object.
[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new HomeEnv);

void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
// Nothing is buffered, but the callback is still needed: given none, libpng falls back to one that
// treats the string pointer as a FILE*.
void flush(png_structp) {}

}  // namespace

const fs::path& home() { return support::home(); }
fs::path data() { return paths::data_dir(); }
fs::path trash() { return support::home() / "data" / "Trash"; }

// remove_all accepts paths that don't exist, so this also works before anything was created.
void reset() {
  fs::remove_all(data() / "instances");
  fs::remove_all(data() / "cache");
  fs::remove_all(trash());
}

fs::path shots_dir(std::string_view drop) {
  fs::path p = data() / "instances" / std::string(drop) / "screenshots";
  fs::create_directories(p);
  return p;
}

std::string png_bytes(std::uint32_t w, std::uint32_t h, std::function<Rgba(std::uint32_t, std::uint32_t)> pixel,
                      int color_type, int depth, bool interlaced) {
  // For w = 4 red runs 0, 85, 170, 255. max() keeps an image one pixel wide or high from dividing
  // by zero.
  if (!pixel) pixel = [w, h](std::uint32_t x, std::uint32_t y) {
    return Rgba{static_cast<std::uint8_t>(x * 255 / std::max(1u, w - 1)), static_cast<std::uint8_t>(y * 255 / std::max(1u, h - 1)), 90, 255};
  };
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, append, flush);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, w, h, depth, color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Adam7 takes 7 passes, and libpng wants every full row again in each of them, picking out the
  // pixels it needs. Hence h * passes rows below, with y % h as the real row.
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  int channels = color_type == PNG_COLOR_TYPE_RGBA ? 4 : color_type == PNG_COLOR_TYPE_RGB ? 3 : color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  // The depth has to be 8 or 16, giving 1 or 2 bytes per sample.
  int bytes = depth / 8;
  std::vector<png_byte> row(static_cast<std::size_t>(w) * channels * bytes);
  for (std::uint32_t y = 0; y < h * passes; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      Rgba p = pixel(x, y % h);
      std::uint8_t vals[4];
      if (channels >= 3) {
        vals[0] = p.r, vals[1] = p.g, vals[2] = p.b, vals[3] = p.a;
      } else {
        // Grey images take red as their level. With at most two channels, the unset entries of
        // vals are never read.
        vals[0] = p.r, vals[1] = p.a;
      }
      // A 16-bit sample repeats the 8-bit value in both bytes: 200 becomes 0xC8C8, which is 200 ×
      // 257.
      for (int c = 0; c < channels; ++c)
        for (int k = 0; k < bytes; ++k) row[(x * channels + c) * bytes + k] = vals[c];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string flat_png(std::uint32_t w, std::uint32_t h, bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, append, flush);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  // i / 3 is the column, so columns 0 to 63 get 40, 64 to 127 get 200, and so on.
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<png_byte>(i / 3 / 64 % 2 ? 200 : 40);
  for (std::uint64_t y = 0; y < static_cast<std::uint64_t>(h) * passes; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void write(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void set_mtime(const fs::path& p, std::int64_t seconds) {
  // Sets access and modification time alike. AT_SYMLINK_NOFOLLOW below makes a link's own time
  // change, not its target's.
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace shots
