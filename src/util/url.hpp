// Percent-decoding of URL paths and query parts.
#pragma once
#include <string>
#include <string_view>

namespace util {

// Decodes %XX escapes (either letter case); a malformed escape is kept as it stands. '+' is kept.
std::string percent_decode(std::string_view in);

}  // namespace util
