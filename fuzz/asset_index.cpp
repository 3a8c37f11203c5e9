// The asset index of a version.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "piston/asset_index.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)piston::parse_asset_index(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
