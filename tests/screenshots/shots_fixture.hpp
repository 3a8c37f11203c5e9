// A data folder of its own for each test program, instance folders with screenshots folders, and
// PNG files written with libpng.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace shots {

namespace fs = std::filesystem;

// The test program's home; its data folder is <home>/data/ostrel.
const fs::path& home();
fs::path data();
fs::path trash();

// Empties instances, cache and the trash (the data folder itself is fixed for the process).
void reset();

// instances/<drop>/screenshots, created.
fs::path shots_dir(std::string_view drop);

struct Rgba {
  std::uint8_t r, g, b, a;
};
// A PNG of w × h; `pixel` gives each pixel (default: a gradient). color_type and depth as libpng's.
std::string png_bytes(std::uint32_t w, std::uint32_t h, std::function<Rgba(std::uint32_t, std::uint32_t)> pixel = {},
                      int color_type = 6 /* RGBA */, int depth = 8, bool interlaced = false);
// A large RGB PNG made fast: every row the same stripes (a few hundred bytes once compressed).
std::string flat_png(std::uint32_t w, std::uint32_t h, bool interlaced);
void write(const fs::path& p, std::string_view bytes);
std::string read(const fs::path& p);
// Sets a file's last-write time to `seconds` since 1970.
void set_mtime(const fs::path& p, std::int64_t seconds);

}  // namespace shots
