// The store link: a loopback HTTP/1.1 listener through which the in-game mod's Buy button asks
// the launcher to open the web store's checkout in a second window. Only a request that carries
// this run's token in "x-ostrel-launcher" and names a checkout page of the web store is served.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/task.hpp"

namespace lib {
struct AppState;
}

namespace store_ipc {

inline constexpr std::string_view kWebstoreHost = "store.ostrel.dev";
// A checkout request's body is a small JSON object; heads have the request layer's limit.
inline constexpr std::size_t kMaxBody = 16 * 1024;
// A connection closes when its head, or then its body, does not arrive in time.
inline constexpr std::chrono::milliseconds kHeadTimeout{5000};
inline constexpr std::chrono::milliseconds kBodyTimeout{5000};
// Connections open at once; a newcomer past it closes the oldest one that has not yet shown the
// token in a whole head (a checkout under way is served to its end).
inline constexpr std::size_t kMaxConnections = 64;

struct Endpoint {
  std::uint16_t port = 0;
  std::string token;
};

// The port and token once the server listens; none before or when it could not bind.
std::optional<Endpoint> published_endpoint();

// Binds 127.0.0.1 on a port the system picks, publishes it with a fresh token, and serves
// until the process ends. Logs "store link: listening on 127.0.0.1:{}".
lib::Task<void> run_store_link_server(lib::AppState& state);

// True for an https address on the web store's host (no user part, no other port).
bool is_checkout_url(std::string_view url);

// Who opens the checkout window: the desktop shell registers a second window that has no
// command rights; without one the event alone is sent.
void set_checkout_opener(std::function<void(const std::string& url)> opener);
// Emits "store://checkout" {"url"} and opens the window.
void open_checkout_window(lib::AppState& state, const std::string& url);

// One request's answer (status and body), for the server and its tests.
struct Answer {
  int status = 404;
  std::string body;
};
Answer handle_request(lib::AppState& state, std::string_view head, std::string_view body, const std::string& token);

}  // namespace store_ipc
