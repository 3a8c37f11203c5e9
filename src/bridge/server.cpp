#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <deque>
#include <list>
#include <mutex>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/redirect_error.hpp>
#include <asio/signal_set.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>
#include <openssl/crypto.h>

#include "bridge/bridge.hpp"
#include "bridge/guard.hpp"
#include "commands/app_state.hpp"
#include "lib/command_table.hpp"
#include "core/completion.hpp"
#include "commands/events.hpp"
#include "util/digest.hpp"
#include "util/url.hpp"
#include "core/user_error.hpp"
#include "http_server/connection.hpp"
#include "http_server/response.hpp"

namespace bridge {

using asio::ip::tcp;
using http_server::closing_answer;
using http_server::Request;
using http_server::response_head;

namespace {

struct EventStream {
  explicit EventStream(asio::any_io_executor ex) : timer(ex) {}
  asio::steady_timer timer;
  std::deque<std::string> queue;
  bool closed = false;
};

// One accepted connection and what the server keeps about it. The server's loop thread alone
// touches it.
struct Conn {
  explicit Conn(std::shared_ptr<http_server::Connection> l) : link(std::move(l)) {}
  std::shared_ptr<http_server::Connection> link;
  bool past_head = false;   // its current request passed the checks: it is not shed for newcomers
  bool trusted = false;     // it showed the token in a whole head: it is served to its end
  bool answered = false;    // it sent a whole head: a client, not an idle or endless head
  bool listed = false;
  std::list<Conn*>::iterator pos;
  std::size_t held = 0;     // request bytes it holds
};

bool out_of_descriptors(int err) { return err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM; }

}  // namespace

enum class Route { refuse, ipc, shell, events, asset };

struct Server::Impl {
  Options options;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer backoff{io};
  std::string token;
  std::uint16_t port = 0;
  std::list<Conn*> conns;          // in the order they were accepted
  std::size_t in_flight = 0;       // request bytes held by all connections
  std::atomic<std::size_t> peak{0};
  int spare_fd = -1;               // given up to accept and drop one connection when none are left

  // Whether this server's loop still exists, for the answers of commands that end on other
  // threads: an answer that comes after the server is gone must not touch its destroyed loop. An
  // answer is handed over under the lock, so the loop outlives the hand-over.
  struct Liveness {
    std::mutex m;
    bool alive = true;
  };
  std::shared_ptr<Liveness> liveness = std::make_shared<Liveness>();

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

  // Changes what `c` holds; false when the total would pass the limit.
  bool hold(Conn& c, std::size_t bytes) {
    if (bytes > c.held && in_flight - c.held + bytes > options.limits.max_bytes_in_flight) return false;
    in_flight = in_flight - c.held + bytes;
    c.held = bytes;
    if (in_flight > peak.load()) peak.store(in_flight);
    return true;
  }

  void unlist(Conn& c) {
    if (!c.listed) return;
    conns.erase(c.pos);
    c.listed = false;
  }

  // Closes a connection still waiting for (or reading) a head; false when there is none. A
  // connection that showed the token is never closed; one that never had a request answered (an
  // idle or endless head) goes before one between the requests of a client (such as ostrel-ipc
  // after its challenge, about to send its token), the oldest first in each.
  bool shed_oldest() {
    for (bool answered : {false, true}) {
      for (Conn* c : conns) {
        if (c->past_head || c->trusted || c->answered != answered) continue;
        unlist(*c);
        c->link->close();  // frees its descriptor now; its session ends on the aborted read
        return true;
      }
    }
    return false;
  }

  void keep_spare() {
    if (spare_fd < 0) spare_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }

  lib::Task<void> pause(std::chrono::milliseconds d) {
    backoff.expires_after(d);
    std::error_code ec;
    co_await backoff.async_wait(asio::redirect_error(asio::use_awaitable, ec));
  }

  // Accepts with accept4 so every connection is close-on-exec from its first instant. When the
  // process has no descriptor left, the oldest idle connection is shed; with none to shed, the
  // spare descriptor is given up to accept and drop the waiting peer, and the loop waits a little
  // instead of spinning on the error.
  lib::Task<void> accept_loop() {
    keep_spare();
    for (;;) {
      std::error_code ec;
      co_await acceptor.async_wait(tcp::acceptor::wait_read, asio::redirect_error(asio::use_awaitable, ec));
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) co_return;
      if (ec) {
        co_await pause(std::chrono::milliseconds(100));
        continue;
      }
      bool wait_a_little = false;
      for (int i = 0; i < 64; ++i) {
        int fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
          int err = errno;
          if (err == EAGAIN || err == EWOULDBLOCK) break;
          if (err == EINTR || err == ECONNABORTED) continue;
          if (out_of_descriptors(err)) {
            if (shed_oldest()) continue;
            if (spare_fd >= 0) {
              ::close(spare_fd);
              spare_fd = -1;
              int dropped = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
              if (dropped >= 0) ::close(dropped);
              keep_spare();
            }
          }
          wait_a_little = true;
          break;
        }
        if (conns.size() >= options.limits.max_connections && !shed_oldest()) {
          ::close(fd);
          continue;
        }
        tcp::socket socket(io);
        socket.assign(tcp::v4(), fd, ec);
        if (ec) {
          ::close(fd);
          continue;
        }
        auto conn = std::make_shared<Conn>(http_server::Connection::adopt(std::move(socket)));
        conns.push_back(conn.get());
        conn->pos = std::prev(conns.end());
        conn->listed = true;
        asio::co_spawn(io, session(this, conn), asio::detached);
      }
      if (wait_a_little) co_await pause(std::chrono::milliseconds(50));
    }
  }

  static lib::Task<void> write_all(http_server::Connection& link, std::string data) {
    bool written = co_await link.write(std::move(data));
    if (!written) throw std::runtime_error("the peer went away");
  }

  // Answers are named locals, never temporaries inside a co_await (see make_response).
  static lib::Task<void> session(Impl* self, std::shared_ptr<Conn> conn) {
    Conn& c = *conn;
    http_server::Connection& link = *c.link;
    link.hold_with([self, &c](std::size_t bytes) { return self->hold(c, bytes); });
    http_server::Connection::Head head;
    try {
      for (;;) {
        c.past_head = false;
        bool passed = co_await link.read_head(self->options.limits.head_timeout, head);
        if (!passed) {
          std::string refusal = std::move(head.refusal);
          if (!refusal.empty() && link.is_open()) co_await write_all(link, std::move(refusal));
          break;
        }
        Request req = std::move(*head.request);
        const std::size_t length = head.length;
        // Host, Origin, token and method are checked on the head alone, before any body is read.
        bool keep = !req.wants_close();
        std::string response;
        Route r = self->route(req, keep, response);
        // Marked before any answer is written: the accept loop may shed while the write waits.
        c.answered = true;
        if (r == Route::ipc || r == Route::shell || r == Route::events) c.trusted = true;
        if (r == Route::refuse || r == Route::asset) {
          // A body nobody reads ends the connection: its bytes would be taken for the next request.
          bool unread = length > link.buffered().size();
          if (!unread) link.drop_buffered(length);
          if (unread && keep) response = self->make_response_closing(response);
          co_await write_all(link, std::move(response));
          if (!keep || unread) break;
          if (r == Route::refuse && !req.header("host")) break;
          continue;
        }
        if (length > body_limit(req.path())) {
          std::string answer = closing_answer(413, "too big");
          co_await write_all(link, std::move(answer));
          break;
        }
        c.past_head = true;
        if (link.buffered().size() < length && !self->hold(c, length)) {
          std::string answer = closing_answer(503, "busy");
          co_await write_all(link, std::move(answer));
          break;
        }
        bool got = co_await link.read_body(length, self->options.limits.body_timeout, req.body);
        if (!got) break;
        link.disarm();
        self->hold(c, link.buffered().size() + req.body.size());
        bool again = co_await self->handle(link, req, r, keep);
        req.body.clear();
        self->hold(c, link.buffered().size());
        if (!again) break;
      }
    } catch (...) {
      // The peer went away mid-reply; nothing to report.
    }
    self->hold(c, 0);
    self->unlist(c);
    link.close();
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

  // Decides what a request is; fills `response` when it is answered at once.
  Route route(const Request& req, bool keep, std::string& response) {
    if (!host_ok(req) || !origin_ok(req)) {
      response = make_response(req, false, 403, "text/plain", "forbidden");
      return Route::refuse;
    }
    std::string path = req.path();
    if (path == "/challenge") {
      // Proves this server knows the token without the client sending it first.
      std::string proof = bridge_access::challenge_answer(token, req.query_param("nonce").value_or(""));
      if (req.method != "GET") response = make_response(req, keep, 405, "text/plain", "method not allowed", {{"Allow", "GET"}});
      else if (proof.empty()) response = make_response(req, keep, 400, "text/plain", "bad nonce");
      else response = make_response(req, keep, 200, "text/plain", proof);
      return Route::asset;
    }
    bool ipc = path.rfind("/ipc/", 0) == 0, shell = path.rfind("/__shell/", 0) == 0, events = path == "/events";
    if (ipc || shell || events) {
      if (!token_ok(req)) {
        response = make_response(req, keep, 401, "text/plain", "missing or wrong token");
        return Route::refuse;
      }
      if (req.method != (events ? "GET" : "POST")) {
        response = make_response(req, keep, 405, "text/plain", "method not allowed", {{"Allow", events ? "GET" : "POST"}});
        return Route::refuse;
      }
      return events ? Route::events : ipc ? Route::ipc : Route::shell;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      response = make_response(req, keep, 405, "text/plain", "method not allowed", {{"Allow", "GET, HEAD"}});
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

  // The same answer with "Connection: close" added to its head.
  static std::string make_response_closing(const std::string& response) {
    std::string out = response;
    auto end = out.find("\r\n\r\n");
    if (end != std::string::npos && out.find("Connection: close\r\n") > end)
      out.insert(end + 2, "Connection: close\r\n");
    return out;
  }

  // Answers a request the head checks let through; false when the connection must close.
  lib::Task<bool> handle(http_server::Connection& link, Request& req, Route r, bool keep) {
    if (r == Route::events) {
      co_await serve_events(link);
      co_return false;
    }
    auto done = lib::Completion<lib::Outcome>::create(co_await asio::this_coro::executor);
    // The answer holds the completion only weakly: this coroutine holds it, so it never outlives
    // the loop its channel belongs to.
    std::weak_ptr<lib::Completion<lib::Outcome>> answer = done;
    start_call(req, r == Route::shell, [answer, liveness = liveness](lib::Outcome o) {
      std::lock_guard lock(liveness->m);
      if (!liveness->alive) return;
      if (auto waiting = answer.lock()) waiting->set(std::move(o));
    });
    lib::Outcome out = co_await done->wait();
    std::string response = make_response(req, keep, out.resolved ? 200 : 422,
                                         out.content_type.empty() ? "application/json" : out.content_type, out.body);
    co_await write_all(link, std::move(response));
    co_return keep;
  }

  lib::Task<void> serve_events(http_server::Connection& link) {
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
      co_await write_all(link, std::move(head));
      for (;;) {
        if (stream->queue.empty()) {
          stream->timer.expires_after(std::chrono::seconds(15));
          std::error_code ec;
          co_await stream->timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
          if (stream->queue.empty()) {
            std::string ping = ": keep-alive\n\n";
            co_await write_all(link, std::move(ping));
            continue;
          }
        }
        std::string out;
        while (!stream->queue.empty()) {
          out += stream->queue.front();
          stream->queue.pop_front();
        }
        co_await write_all(link, std::move(out));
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


bool Server::start() {
  std::error_code ec;
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), impl_->options.port);
  // Made here rather than by the acceptor, so it is close-on-exec from its first instant.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  impl_->acceptor.assign(ep.protocol(), fd, ec);
  if (ec) {
    ::close(fd);
    return false;
  }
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

Server::~Server() {
  stop();
  {
    std::lock_guard lock(impl_->liveness->m);
    impl_->liveness->alive = false;
  }
  if (impl_->spare_fd >= 0) ::close(impl_->spare_fd);
}

std::size_t Server::peak_bytes_held() const { return impl_->peak.load(); }

std::uint16_t Server::port() const { return impl_->port; }
const std::string& Server::token() const { return impl_->token; }
std::string Server::url() const { return impl_->origin(); }

}  // namespace bridge
