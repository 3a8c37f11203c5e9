// Update manifests and minisign texts from the update server: parsing never fails open, and a
// signature that parses does not verify for bytes it was not made for under a fixed key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/manifest.hpp"
#include "update/minisign.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto manifest = update::parse_manifest(text, "linux-x86_64");
  if (manifest.ok() && (manifest->url.rfind("https://", 0) != 0 || manifest->version.empty())) std::abort();
  (void)update::parse_public_key(text);
  auto sig = update::parse_signature(text);
  if (sig.ok()) {
    update::MinisignKey key;  // all zero: no real signature is made under it
    key.key_id = sig->key_id;
    if (update::verify(key, *sig, text).ok()) std::abort();
  }
  return 0;
}
