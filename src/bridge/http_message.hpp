// Minimal HTTP/1.1 message heads for the loopback bridge and its client.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bridge {

struct Request {
  std::string method;
  std::string target;  // path with query, as sent
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
  std::optional<std::size_t> content_length() const;
  // The body's length for the server: 0 without Content-Length; nothing when the header is
  // repeated or is not plain decimal digits that fit ("-1", "+2", "1e3", 10^23 are all refused).
  std::optional<std::size_t> declared_length() const;
  bool wants_close() const;
  std::string path() const;  // target without the query
  std::optional<std::string> query_param(std::string_view name) const;
};

struct ResponseHead {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> header(std::string_view name) const;
};

// Parses the head (request line and header lines, ending in an empty line).
std::optional<Request> parse_request_head(std::string_view head);
std::optional<ResponseHead> parse_response_head(std::string_view head);
const char* reason_phrase(int status);

}  // namespace bridge
