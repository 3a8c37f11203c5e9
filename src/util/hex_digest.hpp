// Checks a computed digest against its expected hexadecimal text.
#pragma once
#include <string_view>

#include "core/result.hpp"

namespace util {

// Success when the lower-case hex of `digest` equals `expected_hex` (ASCII case ignored, equal
// lengths); else kind checksum {name, expected_hex as given, the computed lower-case hex}.
lib::Status hex_digest_matches(std::string_view digest, std::string_view expected_hex, std::string_view name);
// The same with the digest already written as hex.
lib::Status hex_text_matches(std::string_view found_hex, std::string_view expected_hex, std::string_view name);

}  // namespace util
