#include "store_ipc/store_link.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <asio/co_spawn.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/redirect_error.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/post.hpp>
#include <fmt/format.h>
#include <algorithm>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>

#include "commands/app_state.hpp"
#include "core/runtime.hpp"
#include "core/user_error.hpp"
#include "http_server/connection.hpp"
#include "http_server/response.hpp"

namespace store_ipc {

namespace {

std::mutex published_lock;
std::optional<Endpoint> published;
std::mutex opener_lock;
std::function<void(const std::string&)> opener;

std::string new_token() {
  unsigned char raw[32];
  if (RAND_bytes(raw, sizeof raw) != 1) return {};
  std::string hex;
  for (unsigned char b : raw) hex += fmt::format("{:02x}", b);
  return hex;
}

// True when the head carries this run's token in "x-ostrel-launcher".
bool carries_token(const http_server::Request& request, const std::string& token) {
  auto presented = request.header("x-ostrel-launcher");
  return presented && !token.empty() && presented->size() == token.size() &&
         CRYPTO_memcmp(presented->data(), token.data(), token.size()) == 0;
}

// The connections open at once. Past the cap the oldest one that has not yet shown the token in
// a whole head is closed (on its own strand), so a flood of idle peers holds a bounded number of
// descriptors, a newcomer is still served, and a checkout under way is served to its end; when
// every open connection has shown the token, the newcomer is the one closed.
class OpenConnections {
 public:
  void add(const std::shared_ptr<http_server::Connection>& conn) {
    std::shared_ptr<http_server::Connection> evicted;
    {
      std::lock_guard lock(m_);
      std::erase_if(open_, [](const Entry& e) { return e.conn.expired(); });
      if (open_.size() >= kMaxConnections) {
        auto unproved = std::find_if(open_.begin(), open_.end(), [](const Entry& e) { return !e.proved; });
        if (unproved == open_.end()) {
          evicted = conn;
        } else {
          evicted = unproved->conn.lock();
          open_.erase(unproved);
        }
      }
      if (evicted != conn) open_.push_back({conn, conn.get(), false});
    }
    if (evicted) asio::post(evicted->socket().get_executor(), [evicted] { evicted->close(); });
  }

  // The connection has sent a whole head with the token: it is never the one closed.
  void prove(const http_server::Connection* conn) {
    std::lock_guard lock(m_);
    for (auto& e : open_)
      if (e.key == conn) e.proved = true;
  }

 private:
  struct Entry {
    std::weak_ptr<http_server::Connection> conn;
    const http_server::Connection* key = nullptr;
    bool proved = false;
  };
  std::mutex m_;
  std::deque<Entry> open_;
};

// One connection: a head, its body, one answer, then the connection closes. The connection runs
// on a strand of its own, where the deadline that closes a slow peer runs too.
lib::Task<void> serve_connection(lib::AppState& state, std::shared_ptr<OpenConnections> open,
                                 std::shared_ptr<http_server::Connection> conn, std::string token) {
  http_server::Connection::Head head;
  std::string body, out;
  bool passed = co_await conn->read_head(kHeadTimeout, head);
  if (passed && head.request && carries_token(*head.request, token)) open->prove(conn.get());
  if (!passed) {
    out = std::move(head.refusal);
  } else if (head.length > kMaxBody) {
    out = http_server::closing_answer(413, "too big");
  } else {
    bool got = co_await conn->read_body(head.length, kBodyTimeout, body);
    if (got) {
      Answer answer = handle_request(state, head.text, body, token);
      out = fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", answer.status,
                        http_server::reason_phrase(answer.status), answer.body.size(), answer.body);
    }
  }
  if (!out.empty() && conn->is_open()) co_await conn->write(std::move(out));
  conn->close();
}

void log_failure(std::exception_ptr ep) {
  if (!ep) return;
  try {
    std::rethrow_exception(ep);
  } catch (const std::exception& e) {
    util::log_error("store link connection", e.what());
  } catch (...) {
    util::log_error("store link connection", "task ended abnormally");
  }
}

}  // namespace

std::optional<Endpoint> published_endpoint() {
  std::lock_guard lock(published_lock);
  return published;
}

bool is_checkout_url(std::string_view url) {
  const std::string prefix = "https://" + std::string(kWebstoreHost);
  if (!url.starts_with(prefix)) return false;
  std::string_view rest = url.substr(prefix.size());
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\') return false;
  return url.size() <= 4096;
}

void set_checkout_opener(std::function<void(const std::string&)> fn) {
  std::lock_guard lock(opener_lock);
  opener = std::move(fn);
}

void open_checkout_window(lib::AppState& state, const std::string& url) {
  state.events.emit("store://checkout", util::json::Json{{"url", url}});
  std::function<void(const std::string&)> fn;
  {
    std::lock_guard lock(opener_lock);
    fn = opener;
  }
  if (fn) fn(url);
}

Answer handle_request(lib::AppState& state, std::string_view head, std::string_view body, const std::string& token) {
  auto request = http_server::parse_request_head(head);
  if (!request) return {400, ""};
  if (request->method != "POST" || request->target != "/checkout") return {404, ""};
  if (!carries_token(*request, token)) return {403, ""};
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("url") || !doc["url"].is_string()) return {400, ""};
  const std::string url = doc["url"].get<std::string>();
  if (!is_checkout_url(url)) return {400, ""};
  open_checkout_window(state, url);
  return {204, ""};
}

lib::Task<void> run_store_link_server(lib::AppState& state) {
  auto ex = co_await asio::this_coro::executor;
  asio::ip::tcp::acceptor acceptor(ex);
  std::error_code ec;
  asio::ip::tcp::endpoint at(asio::ip::address_v4::loopback(), 0);
  acceptor.open(at.protocol(), ec);
  if (!ec) acceptor.bind(at, ec);
  // The kernel's whole queue: a burst of connections waits to be accepted (and the oldest closed
  // past the cap) instead of retrying its handshake for seconds.
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  const std::string token = new_token();
  if (ec || token.empty()) {
    util::log_line(fmt::format("store link: could not bind a loopback port ({}) — in-game Buy uses the browser",
                               ec ? ec.message() : "no random token"));
    co_return;
  }
  const std::uint16_t port = acceptor.local_endpoint().port();
  {
    std::lock_guard lock(published_lock);
    published = Endpoint{port, token};
  }
  util::log_line(fmt::format("store link: listening on 127.0.0.1:{}", port));
  auto open = std::make_shared<OpenConnections>();
  for (;;) {
    auto strand = asio::make_strand(ex);
    asio::ip::tcp::socket socket(strand);
    co_await acceptor.async_accept(socket, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      if (ec == asio::error::operation_aborted) co_return;
      // Out of descriptors, for instance: the peer waits in the queue; retrying at once would spin.
      co_await lib::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    auto conn = http_server::Connection::adopt(std::move(socket));
    open->add(conn);
    asio::co_spawn(strand, serve_connection(state, open, std::move(conn), token), log_failure);
  }
}

}  // namespace store_ipc
