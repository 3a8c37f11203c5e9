// HTTP/1.1 message heads as the launcher's loopback servers and the bridge's client read them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http_server {

// A request head, request line and headers, is at most this long.
inline constexpr std::size_t kMaxHead = 64 * 1024;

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

}  // namespace http_server
