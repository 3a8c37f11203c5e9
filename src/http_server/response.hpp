// Responses of the launcher's loopback servers: one status line and reason phrase for every
// server, and the refusals the request layer sends before it closes a connection.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace http_server {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The registered reason phrase of a status (the client's table, http::reason_phrase); "Status"
// for a code that has none.
std::string_view reason_phrase(int status);

// A response head: the status line, Content-Type (when given), Content-Length,
// "X-Content-Type-Options: nosniff", then `extra` in order, and the blank line.
std::string response_head(int status, std::string_view content_type, std::size_t length, const Headers& extra = {});

// A plain-text answer that ends the connection ("Connection: close"): the rest of what the peer
// sent is never read.
std::string closing_answer(int status, std::string_view text);

}  // namespace http_server
