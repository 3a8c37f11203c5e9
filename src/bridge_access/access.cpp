/*
 * Computes where the bridge is announced and, from the token, the keyed answer to a client's
 * nonce; neither function keeps state between calls.
 */
#include "bridge_access/access.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>

#include "paths/paths.hpp"
#include "util/digest.hpp"

namespace bridge_access {

namespace fs = std::filesystem;

fs::path bridge_file_path() {
  // An empty or relative value counts as unset.
  if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt && fs::path(rt).is_absolute())
    return fs::path(rt) / "ostrel" / "bridge.json";
  return paths::roaming_app_data() / "ostrel-run" / "bridge.json";
}

std::string challenge_answer(std::string_view token, std::string_view nonce) {
  // Length and alphabet are checked before any hashing; uppercase A to F is refused too.
  if (nonce.size() < 32 || nonce.size() > 128) return {};
  for (char c : nonce)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  // A fixed prefix keeps the answer from doubling as a MAC of anything else under the token.
  std::string message = "ostrel-bridge-challenge:";
  message.append(nonce);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), token.data(), static_cast<int>(token.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &len))
    return {};
  // The 32 bytes of the MAC become 64 hex characters.
  return util::to_hex(std::string_view(reinterpret_cast<const char*>(mac), len));
}

}  // namespace bridge_access
