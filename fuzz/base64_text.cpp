// Base64 text from the page and from services: only the canonical encoding decodes, so what
// decodes encodes back to exactly the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/digest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto bytes = util::base64_decode(text);
  if (bytes && util::base64_encode(*bytes) != text) std::abort();
  return 0;
}
