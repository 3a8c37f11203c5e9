// One connection of a loopback HTTP/1.1 server: the request layer the bridge and the store link
// share. It reads and checks request heads as they arrive (their length, their syntax, the body's
// declared length), reads bodies, and closes a connection whose head or body is too slow.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "core/task.hpp"
#include "http_server/message.hpp"

namespace http_server {

// The socket, its deadline and the bytes read past the last message live in one shared state:
// the deadline's handler holds it only weakly, so it never reaches a socket that is gone. The
// socket's executor must run one handler at a time (a strand, or an event loop with one thread),
// so that the deadline and the operations it cuts short never run at once.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  explicit Connection(asio::ip::tcp::socket socket);
  static std::shared_ptr<Connection> adopt(asio::ip::tcp::socket socket) {
    return std::make_shared<Connection>(std::move(socket));
  }

  asio::ip::tcp::socket& socket() { return socket_; }
  bool is_open() const { return socket_.is_open(); }
  // Closes the socket when `after` passes before disarm() or the next arm().
  void arm(std::chrono::milliseconds after);
  void disarm();
  // Disarms and closes the socket; an operation under way ends as aborted.
  void close();

  // What read_head found: a head that passed, or the answer to send before closing (none when
  // the peer left or its time ran out). Filled through a reference and not returned: GCC 12
  // mishandles class values that a co_await hands over.
  struct Head {
    std::optional<Request> request;
    std::string text;         // the head as sent, without its closing blank line
    std::size_t length = 0;   // the body's declared length
    std::string refusal;
  };
  // Reads the next request head within `timeout` and checks it: at most kMaxHead bytes (431), a
  // head that parses (400), one Host field and at most one Origin field (400), a plain decimal
  // Content-Length given at most once (400), no
  // Transfer-Encoding (413). The deadline stays armed afterwards, so an answer written next is
  // bounded by it too. True when a head passed.
  lib::Task<bool> read_head(std::chrono::milliseconds timeout, Head& out);
  // Asked before a head read keeps more bytes, with the bytes the connection would then hold; a
  // no refuses the request with 503.
  void hold_with(std::function<bool(std::size_t bytes)> may_hold) { may_hold_ = std::move(may_hold); }
  // Reads a body of `length` bytes, part of which may already be buffered, within `timeout`
  // (armed as read_head leaves it), into `body`; false when the peer left or its time ran out.
  lib::Task<bool> read_body(std::size_t length, std::chrono::milliseconds timeout, std::string& body);
  // Bytes read past the last head or body: the start of the next request.
  const std::string& buffered() const { return buf_; }
  // Drops `n` buffered bytes (a body that is not read as such).
  void drop_buffered(std::size_t n) { buf_.erase(0, n); }
  // Writes all of `data`; false when the peer went away or the deadline closed the socket.
  lib::Task<bool> write(std::string data);

 private:
  asio::ip::tcp::socket socket_;
  asio::steady_timer deadline_;
  std::string buf_;
  std::function<bool(std::size_t)> may_hold_;
};

}  // namespace http_server
