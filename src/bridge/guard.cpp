#include "bridge/guard.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "util/digest.hpp"

namespace bridge {

std::size_t body_limit(std::string_view path) {
  constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;
  struct Row {
    std::string_view path;
    std::size_t limit;
  };
  static constexpr Row rows[] = {
      {"/ipc/screenshot_save_edit", 64 * MiB},
      {"/ipc/cape_upload", 8 * MiB},
      {"/ipc/cape_save_png", 8 * MiB},
      {"/ipc/skin_import", 2 * MiB},
      {"/ipc/set_settings", 4 * MiB},
  };
  for (const auto& r : rows)
    if (path == r.path) return r.limit;
  if (path.rfind("/__shell/", 0) == 0) return 64 * KiB;
  return 1 * MiB;
}

std::string challenge_answer(std::string_view token, std::string_view nonce) {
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
  return util::to_hex(std::string_view(reinterpret_cast<const char*>(mac), len));
}

}  // namespace bridge
