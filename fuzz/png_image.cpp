// PNG bytes from outside (skins, capes, gallery images): the decoder never reads past its input,
// never decodes beyond its limits, and what it answers is whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "capes/capes.hpp"
#include "skin/image.hpp"
#include "skin/png.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  skin::Decoded d = skin::decode_png(bytes, {.max_width = 512, .max_height = 512});
  if (d.status == skin::DecodeStatus::ok) {
    if (d.image.width == 0 || d.image.height == 0 || d.image.width > 512 || d.image.height > 512) std::abort();
    if (d.image.pixels.size() != static_cast<std::size_t>(d.image.width) * d.image.height * 4) std::abort();
  } else if (!d.image.pixels.empty()) {
    std::abort();
  }
  auto skin = skin::check_skin_png(bytes);
  if (skin.ok() && (skin->first != 64 || (skin->second != 64 && skin->second != 32))) std::abort();
  auto cape = capes::check_cape_png(bytes);
  if (cape.ok() && cape->first != 2 * cape->second) std::abort();
  return 0;
}
