// PNG files from the game's screenshots folders: decoding stays within its memory limit and
// never fails silently, and whatever decodes makes a preview of the promised size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screenshots/image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kLimit = 16u << 20;
  auto decoded = screenshots::decode_png_memory(bytes, kLimit);
  if (!decoded.ok) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  const auto& img = decoded.image;
  if (img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4 || img.rgba.size() > kLimit) std::abort();
  auto [w, h] = screenshots::preview_size(img.width, img.height);
  if (w == 0 || h == 0 || w > 480 || h > 480 || w > img.width || h > img.height) std::abort();
  auto small = screenshots::resample(img, w, h);
  std::string error;
  if (screenshots::encode_preview_jpeg(small, error).empty()) std::abort();
  if (screenshots::dib_block(img).size() != 40 + img.rgba.size()) std::abort();
  return 0;
}
