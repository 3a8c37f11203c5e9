#include <csignal>
#include <deque>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/redirect_error.hpp>
#include <asio/signal_set.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>
#include <openssl/crypto.h>

#include "bridge/bridge.hpp"
#include "bridge/http_message.hpp"
#include "lib/app_state.hpp"
#include "lib/command_table.hpp"
#include "lib/completion.hpp"
#include "lib/events.hpp"
#include "util/digest.hpp"
#include "util/url.hpp"
#include "util/user_error.hpp"

namespace bridge {

using asio::ip::tcp;

namespace {

constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 256u * 1024 * 1024;

std::string response_head(int status, std::string_view content_type, std::size_t length,
                          const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  std::string h = fmt::format("HTTP/1.1 {} {}\r\n", status, reason_phrase(status));
  if (!content_type.empty()) h += fmt::format("Content-Type: {}\r\n", content_type);
  h += fmt::format("Content-Length: {}\r\n", length);
  h += "X-Content-Type-Options: nosniff\r\n";
  for (const auto& [k, v] : extra) h += fmt::format("{}: {}\r\n", k, v);
  h += "\r\n";
  return h;
}

struct EventStream {
  explicit EventStream(asio::any_io_executor ex) : timer(ex) {}
  asio::steady_timer timer;
  std::deque<std::string> queue;
  bool closed = false;
};

}  // namespace

struct Server::Impl {
  Options options;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  std::string token;
  std::uint16_t port = 0;

  std::string origin() const { return fmt::format("http://127.0.0.1:{}", port); }

  bool host_ok(const Request& r) const {
    auto host = r.header("host");
    return host && (*host == fmt::format("127.0.0.1:{}", port) || *host == fmt::format("localhost:{}", port));
  }
  bool origin_ok(const Request& r) const {
    auto o = r.header("origin");
    return !o || *o == origin() || *o == fmt::format("http://localhost:{}", port);
  }
  bool token_ok(const Request& r) const {
    std::string given;
    if (auto h = r.header("x-ostrel-token")) given = *h;
    else if (auto q = r.query_param("token")) given = *q;
    return given.size() == token.size() && CRYPTO_memcmp(given.data(), token.data(), token.size()) == 0;
  }

  lib::Task<void> accept_loop() {
    for (;;) {
      std::error_code ec;
      tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, ec));
      if (ec) {
        if (ec == asio::error::operation_aborted) co_return;
        continue;
      }
      asio::co_spawn(io, session(this, std::move(socket)), asio::detached);
    }
  }

  static lib::Task<void> write_all(tcp::socket& s, std::string data) {
    std::error_code ec;
    co_await asio::async_write(s, asio::buffer(data), asio::redirect_error(asio::use_awaitable, ec));
    if (ec) throw std::system_error(ec);
  }

  static lib::Task<void> session(Impl* self, tcp::socket socket) {
    try {
      asio::streambuf buf(kMaxHead + kMaxBody);
      for (;;) {
        std::error_code ec;
        std::size_t head_len =
            co_await asio::async_read_until(socket, buf, "\r\n\r\n", asio::redirect_error(asio::use_awaitable, ec));
        if (ec) co_return;
        if (head_len > kMaxHead) co_return;
        std::string head(asio::buffers_begin(buf.data()), asio::buffers_begin(buf.data()) + head_len);
        buf.consume(head_len);
        auto parsed = parse_request_head(head);
        if (!parsed) {
          std::string bad = response_head(400, "text/plain", 11) + "bad request";
          co_await write_all(socket, std::move(bad));
          co_return;
        }
        Request req = std::move(*parsed);
        std::size_t length = req.content_length().value_or(0);
        if (req.header("transfer-encoding") || length > kMaxBody) {
          std::string big = response_head(413, "text/plain", 8) + "too big";
          co_await write_all(socket, std::move(big));
          co_return;
        }
        if (buf.size() < length) {
          co_await asio::async_read(socket, buf, asio::transfer_exactly(length - buf.size()),
                                    asio::redirect_error(asio::use_awaitable, ec));
          if (ec) co_return;
        }
        req.body.assign(asio::buffers_begin(buf.data()), asio::buffers_begin(buf.data()) + length);
        buf.consume(length);

        bool keep = co_await self->handle(socket, req);
        if (!keep) co_return;
      }
    } catch (...) {
      // The peer went away mid-reply; nothing to report.
    }
  }

  // A whole response as bytes. Built outside the coroutines: GCC 12 mishandles temporaries with
  // destructors that live across a co_await.
  static std::string make_response(const Request& req, bool keep, int status, std::string_view type,
                                   const std::string& body,
                                   std::vector<std::pair<std::string, std::string>> extra = {}) {
    extra.emplace_back("Cache-Control", "no-store");
    if (!keep) extra.emplace_back("Connection", "close");
    std::string out = response_head(status, type, body.size(), extra);
    if (req.method != "HEAD") out += body;
    return out;
  }

  enum class Route { refuse, ipc, shell, events, asset };

  // Decides what a request is; fills `response` when it is answered at once.
  Route route(const Request& req, bool keep, std::string& response) {
    if (!host_ok(req) || !origin_ok(req)) {
      response = make_response(req, false, 403, "text/plain", "forbidden");
      return Route::refuse;
    }
    std::string path = req.path();
    bool ipc = path.rfind("/ipc/", 0) == 0, shell = path.rfind("/__shell/", 0) == 0, events = path == "/events";
    if (ipc || shell || events) {
      if (!token_ok(req)) {
        response = make_response(req, keep, 401, "text/plain", "missing or wrong token");
        return Route::refuse;
      }
      if (req.method != (events ? "GET" : "POST")) {
        response = make_response(req, keep, 405, "text/plain", "method not allowed");
        return Route::refuse;
      }
      return events ? Route::events : ipc ? Route::ipc : Route::shell;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      response = make_response(req, keep, 405, "text/plain", "method not allowed");
      return Route::refuse;
    }
    std::optional<Asset> asset;
    if (options.assets) asset = options.assets(req.target, origin());
    if (!asset) response = make_response(req, keep, 404, "text/plain", "asset not found");
    else response = make_response(req, keep, asset->status, asset->content_type, asset->body, asset->headers);
    return Route::asset;
  }

  // Starts a command or shell operation; the answer may come from any thread.
  void start_call(const Request& req, bool shell, lib::Responder respond) {
    std::string path = req.path();
    std::string name = util::percent_decode(path.substr(shell ? 9 : 5));
    std::string args = req.body.empty() ? "{}" : req.body;
    auto ct = req.header("content-type");
    bool bytes = ct && ct->rfind("application/octet-stream", 0) == 0;
    if (shell) {
      auto ops = options.shell_ops ? options.shell_ops : headless_shell_ops;
      ops(name, args, std::move(respond));
      return;
    }
    lib::Call call;
    call.name = std::move(name);
    call.args_json = bytes ? "" : std::move(args);
    call.bytes_payload = bytes;
    call.respond = std::move(respond);
    lib::invoke_handler(*options.state, std::move(call));
  }

  // Answers one request; false when the connection must close.
  lib::Task<bool> handle(tcp::socket& socket, Request& req) {
    bool keep = !req.wants_close();
    std::string response;
    Route r = route(req, keep, response);
    if (r == Route::refuse) {
      co_await write_all(socket, std::move(response));
      co_return keep && req.header("host").has_value();
    }
    if (r == Route::asset) {
      co_await write_all(socket, std::move(response));
      co_return keep;
    }
    if (r == Route::events) {
      co_await serve_events(socket);
      co_return false;
    }
    auto done = lib::Completion<lib::Outcome>::create(co_await asio::this_coro::executor);
    start_call(req, r == Route::shell, [done](lib::Outcome o) { done->set(std::move(o)); });
    lib::Outcome out = co_await done->wait();
    response = make_response(req, keep, out.resolved ? 200 : 422,
                             out.content_type.empty() ? "application/json" : out.content_type, out.body);
    co_await write_all(socket, std::move(response));
    co_return keep;
  }

  lib::Task<void> serve_events(tcp::socket& socket) {
    auto stream = std::make_shared<EventStream>(io.get_executor());
    asio::io_context* ioc = &io;
    std::uint64_t id = options.state->events.add_listener([stream, ioc](const std::string& name, const util::json::Json& payload) {
      util::json::Json msg = util::json::Json::object();
      msg["event"] = name;
      msg["payload"] = payload;
      std::string line = "data: " + util::json::dump_compact(msg) + "\n\n";
      asio::post(*ioc, [stream, line = std::move(line)]() mutable {
        if (stream->closed) return;
        stream->queue.push_back(std::move(line));
        stream->timer.cancel();
      });
    });
    try {
      std::string head =
                         "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
                         "X-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n: connected\n\n";
      co_await write_all(socket, std::move(head));
      for (;;) {
        if (stream->queue.empty()) {
          stream->timer.expires_after(std::chrono::seconds(15));
          std::error_code ec;
          co_await stream->timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
          if (stream->queue.empty()) {
            std::string ping = ": keep-alive\n\n";
            co_await write_all(socket, std::move(ping));
            continue;
          }
        }
        std::string out;
        while (!stream->queue.empty()) {
          out += stream->queue.front();
          stream->queue.pop_front();
        }
        co_await write_all(socket, std::move(out));
      }
    } catch (...) {
    }
    stream->closed = true;
    options.state->events.remove_listener(id);
  }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->token = util::to_hex(util::random_bytes(32));
}

Server::~Server() { stop(); }

bool Server::start() {
  std::error_code ec;
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), impl_->options.port);
  impl_->acceptor.open(ep.protocol(), ec);
  if (ec) return false;
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  impl_->acceptor.bind(ep, ec);
  if (ec) return false;
  impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return false;
  impl_->port = impl_->acceptor.local_endpoint().port();
  asio::co_spawn(impl_->io, impl_->accept_loop(), asio::detached);
  return true;
}

void Server::run() { impl_->io.run(); }

void Server::stop() {
  asio::post(impl_->io, [impl = impl_.get()] {
    std::error_code ec;
    impl->acceptor.close(ec);
  });
  impl_->io.stop();
}

std::uint16_t Server::port() const { return impl_->port; }
const std::string& Server::token() const { return impl_->token; }
std::string Server::url() const { return impl_->origin(); }

}  // namespace bridge
