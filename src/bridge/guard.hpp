// What the bridge accepts before it spends memory or time on a request: body limits per command,
// connection time-outs and counts. The challenge that lets a client check, before it sends the
// token, that the server on the port is the one that wrote the bridge file is in bridge_access.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "http_server/message.hpp"

namespace bridge {

// A request head, request line and headers, is at most this long.
inline constexpr std::size_t kMaxHead = http_server::kMaxHead;

// The largest body a call may carry: screenshots edited in the UI are the largest (PNG as
// base64), then capes and the settings record; every other command takes a small JSON object.
std::size_t body_limit(std::string_view path);

struct Limits {
  std::chrono::milliseconds head_timeout{15000};  // from the first byte awaited to the head's end
  std::chrono::milliseconds body_timeout{60000};  // the whole body
  std::size_t max_connections = 128;              // open at once; past it the oldest idle one goes
  std::size_t max_bytes_in_flight = 160u << 20;   // request bytes held by all connections together
};

}  // namespace bridge
