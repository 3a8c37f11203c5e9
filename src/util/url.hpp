// Percent coding of URL paths, query parts and form values.
#pragma once
#include <string>
#include <string_view>

namespace util {

// Decodes %XX escapes (either letter case); a malformed escape is kept as it stands. '+' is kept.
std::string percent_decode(std::string_view in);

// Unreserved ASCII (letters, digits, "-", ".", "_", "~") as is; every other byte as %XX.
std::string percent_encode(std::string_view text);
// A form value (application/x-www-form-urlencoded): letters, digits, "*", "-", ".", "_" as is, a
// space as "+", every other byte as %XX.
std::string form_encode(std::string_view text);

}  // namespace util
