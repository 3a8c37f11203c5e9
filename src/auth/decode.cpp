#include "auth/decode.hpp"

#include "http/client.hpp"

namespace auth {

std::string without_quoted_input(std::string_view message) {
  std::string out;
  std::size_t i = 0;
  while (i < message.size()) {
    char c = message[i];
    if (c == '"' || c == '\'') {
      // Drop everything up to the last quote of the same kind; an unmatched quote ends the text.
      auto close = message.rfind(c);
      if (close == i) break;
      out.append("…");
      i = close + 1;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

lib::CommandError decode_failure(const lib::CommandError& json_error) {
  return http::decode_error(without_quoted_input(json_error.message));
}

}  // namespace auth
