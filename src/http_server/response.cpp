/*
 * Builds response heads as text, and whole refusals on top of them, with a fallback phrase so that
 * the status line is never left without one.
 */
#include "http_server/response.hpp"

#include <fmt/format.h>

#include "http/client.hpp"

namespace http_server {

std::string_view reason_phrase(int status) {
  std::string_view phrase = http::reason_phrase(status);
  return phrase.empty() ? std::string_view("Status") : phrase;
}

// The length is written as given, so the caller must send exactly that many body bytes after the
// head.
std::string response_head(int status, std::string_view content_type, std::size_t length, const Headers& extra) {
  std::string h = fmt::format("HTTP/1.1 {} {}\r\n", status, reason_phrase(status));
  if (!content_type.empty()) h += fmt::format("Content-Type: {}\r\n", content_type);
  h += fmt::format("Content-Length: {}\r\n", length);
  h += "X-Content-Type-Options: nosniff\r\n";
  for (const auto& [k, v] : extra) h += fmt::format("{}: {}\r\n", k, v);
  h += "\r\n";
  return h;
}

std::string closing_answer(int status, std::string_view text) {
  return response_head(status, "text/plain", text.size(), {{"Connection", "close"}}) + std::string(text);
}

}  // namespace http_server
