// Minisign signatures checked with libsodium: Ed25519 over the BLAKE2b-512 hash of the file
// ("ED", the default) or over the file itself ("Ed", the legacy form), and the global signature
// over the signature and its trusted comment.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace update {

struct MinisignKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// A public key as the key line ("RW…"), as the whole .pub file, or as the Base64 of that file.
lib::Result<MinisignKey> parse_public_key(std::string_view text);
// A signature as the .minisig file or as the Base64 of that file.
lib::Result<MinisignSignature> parse_signature(std::string_view text);
// Checks the signature of `message` and the global signature of its trusted comment.
lib::Status verify(const MinisignKey& key, const MinisignSignature& sig, std::string_view message);

}  // namespace update
