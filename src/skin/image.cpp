/*
 * Judges whether bytes can serve as a skin and reduces a PNG to its decoded pixels for comparison.
 * Both paths rest on decode_png. Separately, Base64 text is measured against a length limit before
 * it is decoded.
 */
#include "skin/image.hpp"

#include <fmt/format.h>

#include "skin/png.hpp"
#include "util/digest.hpp"

namespace skin {

lib::Result<std::pair<std::uint32_t, std::uint32_t>> check_skin_png(std::string_view bytes) {
  if (bytes.size() > MAX_SKIN_BYTES)
    return lib::fail(lib::CommandError::state("That file is far too big for a skin — skins are a few kilobytes."));
  Decoded d = decode_png(bytes);
  if (d.status == DecodeStatus::unreadable)
    return lib::fail(lib::CommandError::state("That isn't a readable PNG image."));
  // A too_large result carries the header's dimensions, so the message can name them here too.
  if (d.status == DecodeStatus::too_large || d.image.width != 64 || (d.image.height != 64 && d.image.height != 32))
    return lib::fail(lib::CommandError::state(fmt::format(
        "A skin has to be 64×64 pixels (or the old 64×32) — this one is {}×{}.", d.image.width, d.image.height)));
  return std::pair<std::uint32_t, std::uint32_t>{64, d.image.height};
}

std::optional<SkinIdentity> image_identity(std::string_view bytes) {
  Decoded d = decode_png(bytes);
  if (d.status != DecodeStatus::ok) return std::nullopt;
  return SkinIdentity{d.image.width, d.image.height, std::move(d.image.pixels)};
}

// Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
std::size_t base64_limit(std::size_t max_bytes) { return (max_bytes + 2) / 3 * 4; }

PngText decode_png_text(std::string_view text, std::size_t max_bytes) {
  PngText out;
  if (text.size() > base64_limit(max_bytes)) {
    out.too_long = true;
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    // Twelve characters ending in "==" stand for 9 - 2 = 7 bytes; ten unpadded ones give 6 + 1 =
    // 7.
    out.size = text.size() / 4 * 3 + (text.size() % 4 * 3) / 4 - pad;
    return out;
  }
  out.bytes = util::base64_decode(text);
  return out;
}

}  // namespace skin
