/*
 * Compares two hex texts character by character with ASCII case folded, and lets raw digest bytes
 * take the same path by turning them into hex first.
 */
#include "util/hex_digest.hpp"

#include "util/digest.hpp"

namespace util {

lib::Status hex_text_matches(std::string_view found_hex, std::string_view expected_hex, std::string_view name) {
  bool same = found_hex.size() == expected_hex.size();
  for (std::size_t i = 0; same && i < found_hex.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    same = lower(found_hex[i]) == lower(expected_hex[i]);
  }
  if (same) return {};
  // The error keeps both texts exactly as passed in, before case folding.
  return lib::fail(lib::CommandError::checksum(std::string(name), std::string(expected_hex), std::string(found_hex)));
}

lib::Status hex_digest_matches(std::string_view digest, std::string_view expected_hex, std::string_view name) {
  return hex_text_matches(to_hex(digest), expected_hex, name);
}

}  // namespace util
