// Version descriptions and the version list as the version service answers them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "piston/manifest.hpp"
#include "piston/version_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)piston::parse_version_json(text);
  (void)piston::parse_version_manifest(text);
  return 0;
}
