#include "shell/icon.hpp"

namespace shell {

namespace {

// Coverage of a pixel by the region between two circles about the centre, from 4 × 4 samples.
constexpr int coverage(int px, int py, double inner, double outer) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      double x = px + (sx + 0.5) / 4.0 - icon_size / 2.0;
      double y = py + (sy + 0.5) / 4.0 - icon_size / 2.0;
      double d2 = x * x + y * y;
      if (d2 <= outer * outer && d2 >= inner * inner) ++hits;
    }
  return hits;  // 0..16
}

constexpr IconPixels make_icon() {
  IconPixels px{};
  for (int y = 0; y < icon_size; ++y)
    for (int x = 0; x < icon_size; ++x) {
      int disc = coverage(x, y, 0.0, 16.0);
      int ring = coverage(x, y, 5.5, 9.0);
      // The ring lies wholly inside the disc: blend it over the disc's colour.
      int r = (10 * (16 - ring) + 245 * ring) / 16;
      int b = (10 * (16 - ring) + 246 * ring) / 16;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * icon_size + x) * 4)];
      p[0] = static_cast<std::uint8_t>(r);
      p[1] = static_cast<std::uint8_t>(r);
      p[2] = static_cast<std::uint8_t>(b);
      p[3] = static_cast<std::uint8_t>(disc * 255 / 16);
    }
  return px;
}

constexpr IconPixels icon_pixels = make_icon();

}  // namespace

const IconPixels& default_icon() { return icon_pixels; }

}  // namespace shell
