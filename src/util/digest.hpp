// Digests (OpenSSL EVP), lower-case hex, random bytes, UUID v4 and base64.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

enum class DigestAlgo { sha1, sha256, sha512 };

// Streaming digest: feed chunks as they arrive, then take the hex text.
class Hasher {
 public:
  explicit Hasher(DigestAlgo algo);
  ~Hasher();
  Hasher(Hasher&&) noexcept;
  Hasher& operator=(Hasher&&) noexcept;
  void update(const void* data, std::size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  std::string finish_raw();  // raw digest bytes
  std::string finish_hex();  // lower-case hex

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::string sha1_hex(std::string_view bytes);
std::string sha256_hex(std::string_view bytes);
std::string sha512_hex(std::string_view bytes);
std::string sha256_raw(std::string_view bytes);
// Digest of a file's content, read in chunks; nothing when it cannot be read.
std::optional<std::string> file_digest_hex(const std::string& path, DigestAlgo algo);

std::string to_hex(std::string_view bytes);
// Accepts upper and lower case; nothing for odd length or a non-hex digit.
std::optional<std::string> from_hex(std::string_view hex);
bool is_hex(std::string_view text, std::size_t length);

std::string random_bytes(std::size_t n);
// A random (version 4) UUID in the hyphenated lower-case form.
std::string uuid_v4();

std::string base64_encode(std::string_view bytes);
std::string base64url_encode_nopad(std::string_view bytes);
// Standard alphabet, padding required; whitespace is not accepted.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace util
