// Reading answers that carry tokens: a body that does not parse becomes the HTTP client's decode
// error, without the reader's quote of the text it stopped at (that text may be part of a token).
#pragma once
#include <string>
#include <string_view>

#include "core/command_error.hpp"

namespace auth {

// The decode error (kind http) for a JSON reader error of a token-bearing body.
lib::CommandError decode_failure(const lib::CommandError& json_error);
// The reader's message without any quoted input.
std::string without_quoted_input(std::string_view message);

}  // namespace auth
