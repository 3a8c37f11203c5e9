#include <fmt/format.h>

#include "capes/capes.hpp"
#include "skin/png.hpp"

namespace capes {

std::string size_text(std::uint64_t bytes) {
  if (bytes < 1'048'576) return fmt::format("{} KB", bytes / 1024);
  // Tenths of a MiB to the nearest, an exact half to the even digit, in whole numbers.
  const std::uint64_t part = bytes % 1'048'576;
  std::uint64_t tenths = bytes / 1'048'576 * 10 + part * 10 / 1'048'576, rest = part * 10 % 1'048'576;
  if (rest > 524'288 || (rest == 524'288 && tenths % 2 == 1)) ++tenths;
  return fmt::format("{}.{} MB", tenths / 10, tenths % 10);
}

lib::Result<std::pair<std::uint32_t, std::uint32_t>> check_cape_png(std::string_view bytes) {
  if (bytes.size() > MAX_CAPE_BYTES)
    return lib::fail(lib::CommandError::state(
        fmt::format("That image is {} — capes have to stay under 256 KB.", size_text(bytes.size()))));
  // 512 × 512 × 4 bytes: the decoder never holds more than 1 MiB of pixels for a cape.
  skin::Decoded d = skin::decode_png(bytes, {.max_width = 512, .max_height = 512});
  if (d.status != skin::DecodeStatus::ok) return lib::fail(lib::CommandError::state("That isn't a readable PNG image."));
  std::uint32_t w = d.image.width, h = d.image.height;
  bool ok = w == 2 * h && (w == 64 || w == 128 || w == 256 || w == 512);
  if (!ok)
    return lib::fail(lib::CommandError::state(fmt::format(
        "A cape has to be twice as wide as it is tall — 64×32, 128×64, 256×128 or 512×256. This one is {}×{}.", w, h)));
  return std::pair<std::uint32_t, std::uint32_t>{w, h};
}

}  // namespace capes
