/*
 * Reads HTTP requests from one socket and writes answers, as coroutines sharing one byte buffer
 * and one deadline timer. read_head fills buf_ until a blank line ends the head, then checks the
 * head and erases it, leaving the start of the body in front. The body therefore has to be taken
 * out before the next head is read. A deadline that passes closes the socket, so the pending read
 * or write fails and its coroutine returns false.
 */
#include "http_server/connection.hpp"

#include <algorithm>

#include <asio/read.hpp>
#include <asio/redirect_error.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "http_server/response.hpp"

namespace http_server {

Connection::Connection(asio::ip::tcp::socket socket)
    : socket_(std::move(socket)), deadline_(socket_.get_executor()) {}

// expires_after cancels a wait still pending, whose handler then gets an error and returns without
// closing. The object must be owned by a shared_ptr: otherwise the weak pointer locks to nothing
// and the deadline has no effect.
void Connection::arm(std::chrono::milliseconds after) {
  deadline_.expires_after(after);
  deadline_.async_wait([weak = weak_from_this()](const std::error_code& ec) {
    if (ec) return;
    if (auto self = weak.lock()) {
      std::error_code ignored;
      self->socket_.close(ignored);
    }
  });
}

void Connection::disarm() { deadline_.cancel(); }

void Connection::close() {
  disarm();
  std::error_code ignored;
  socket_.close(ignored);
}

// Answers are named locals, never temporaries inside a co_await: GCC 12 mishandles temporaries
// with destructors that live across one.
lib::Task<bool> Connection::read_head(std::chrono::milliseconds timeout, Head& out) {
  arm(timeout);
  out = Head{};
  std::size_t searched = 0;
  std::size_t end = std::string::npos;
  char chunk[8192];
  for (;;) {
    end = buf_.find("\r\n\r\n", searched);
    if (end != std::string::npos || buf_.size() >= kMaxHead) break;
    // Steps back three bytes because the blank line may be split between reads: with 100 bytes
    // ending in \r\n\r, the next search starts at 97 and matches once \n arrives.
    searched = buf_.size() < 3 ? 0 : buf_.size() - 3;
    // Cannot wrap below zero, since the loop has already stopped at kMaxHead bytes or more.
    std::size_t room = std::min(sizeof chunk, kMaxHead + 4 - buf_.size());
    std::error_code ec;
    std::size_t n = co_await socket_.async_read_some(asio::buffer(chunk, room),
                                                     asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return false;
    if (may_hold_ && !may_hold_(buf_.size() + n)) {
      out.refusal = closing_answer(503, "busy");
      co_return false;
    }
    buf_.append(chunk, n);
  }
  if (end == std::string::npos || end + 4 > kMaxHead) {
    out.refusal = closing_answer(431, "request head too large");
    co_return false;
  }
  out.text = buf_.substr(0, end);
  auto parsed = parse_request_head(std::string_view(buf_).substr(0, end + 4));
  buf_.erase(0, end + 4);
  if (!parsed) {
    out.refusal = closing_answer(400, "bad request");
    co_return false;
  }
  // Exactly one Host (RFC 9112 §3.2) and at most one Origin: with two, a check could judge one
  // field while another reader of the head takes the other.
  auto fields = [&](std::string_view name) {
    return std::count_if(parsed->headers.begin(), parsed->headers.end(), [&](const auto& h) { return h.first == name; });
  };
  if (fields("host") != 1 || fields("origin") > 1) {
    out.refusal = closing_answer(400, "bad request");
    co_return false;
  }
  auto length = parsed->declared_length();
  if (!length) {
    out.refusal = closing_answer(400, "bad Content-Length");
    co_return false;
  }
  if (parsed->header("transfer-encoding")) {
    out.refusal = closing_answer(413, "too big");
    co_return false;
  }
  out.length = *length;
  out.request = std::move(*parsed);
  co_return true;
}

lib::Task<bool> Connection::read_body(std::size_t length, std::chrono::milliseconds timeout, std::string& body) {
  if (buf_.size() < length) {
    arm(timeout);
    std::size_t have = buf_.size();
    buf_.resize(length);
    std::error_code ec;
    co_await asio::async_read(socket_, asio::buffer(buf_.data() + have, length - have),
                              asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      // The resize padded the buffer with bytes that never arrived, so none of it may pass for
      // input.
      buf_.clear();
      co_return false;
    }
  }
  body.assign(buf_, 0, length);
  buf_.erase(0, length);
  co_return true;
}

// Taken by value so that the coroutine frame owns the bytes until the last of them is written.
lib::Task<bool> Connection::write(std::string data) {
  std::error_code ec;
  co_await asio::async_write(socket_, asio::buffer(data), asio::redirect_error(asio::use_awaitable, ec));
  co_return !ec;
}

}  // namespace http_server
