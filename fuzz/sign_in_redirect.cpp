// The request the browser sends back to the sign-in redirect listener.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "auth/redirect.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)auth::msa::parse_redirect(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
