/*
 * Receives the browser's sign-in redirect on loopback ports and turns it into one outcome for the
 * waiting caller. bind opens the acceptors, start spawns an accept loop for each, and each
 * accepted socket gets its own serve_connection, which reads a request head, runs parse_redirect
 * and judge, and answers with page_response. A redirect, the deadline, an accept error and stop
 * all meet in Impl::finish, where the first wins and wait receives it. Once bind has returned,
 * Impl is changed only on its strand; coroutines and handlers share its ownership, so it can
 * outlive the listener object.
 */
#include "auth/redirect.hpp"

#include <list>

#include <asio/bind_executor.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/dispatch.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/v6_only.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>

#include "auth/auth.hpp"
#include "auth/msa.hpp"
#include "core/completion.hpp"
#include "platform/spawn.hpp"
#include "util/text.hpp"
#include "util/fs.hpp"

namespace auth::msa {

namespace {

using asio::ip::tcp;

// A value from outside, fit for one log line: no control characters, at most 200 bytes.
std::string log_safe(std::string_view text) {
  std::string out;
  // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative signed values
  // they would fall under 0x20 and become '?'.
  for (unsigned char c : text) out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  if (out.size() > 200) {
    // Steps back from byte 200 while it is a UTF-8 continuation byte, so no character is split:
    // with a two-byte character at bytes 199 and 200, cut becomes 199 and the whole character
    // goes.
    std::size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    out += "…";
  }
  return out;
}

// serve_connection passes all it has read so far, so an end mark split between two reads is still
// found.
bool head_complete(std::string_view head) {
  return head.find("\r\n\r\n") != std::string_view::npos || head.find("\n\n") != std::string_view::npos;
}

std::string page_html(std::string_view title, std::string_view line) {
  return fmt::format(
      "<!doctype html><html><head><meta charset=\"utf-8\"><title>Ostrel</title></head>"
      "<body style=\"margin:0;height:100vh;display:flex;align-items:center;justify-content:center;"
      "background:#0a0a0a;color:#a1a1a6;font-family:system-ui\"><div style=\"text-align:center\">"
      "<div style=\"color:#fff;font-size:20px;font-weight:600;margin-bottom:8px\">{}</div>"
      "<div>{}</div></div></body></html>",
      title, line);
}

}  // namespace

RedirectParams parse_redirect(std::string_view head) {
  RedirectParams p;
  std::string text = util::lossy_utf8_maximal(head);
  std::string_view line = text;
  auto lf = line.find('\n');
  if (lf != std::string_view::npos) {
    line = line.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  auto words = util::split_unicode_space(line);
  // For "GET /?code=a&state=b HTTP/1.1" this is "/?code=a&state=b", and the query is
  // "code=a&state=b". With fewer than two words or no '?', the query is empty, the loop runs once
  // without matching a key, and the fields stay unset.
  std::string_view target = words.size() >= 2 ? words[1] : std::string_view{};
  auto q = target.find('?');
  std::string_view query = q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
  while (true) {
    auto amp = query.find('&');
    std::string_view pair_text = query.substr(0, amp);
    auto eq = pair_text.find('=');
    std::string_view key = pair_text.substr(0, eq);
    // A key without '=' counts as given, with an empty value. A repeated key overwrites the
    // earlier one.
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : pair_text.substr(eq + 1);
    if (key == "code") p.code = url_decode(value);
    else if (key == "state") p.state = url_decode(value);
    else if (key == "error" || key == "error_description") p.error = url_decode(value);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return p;
}

Verdict judge(const RedirectParams& p, std::string_view expected_state) {
  // Only a redirect that carries this attempt's state may end it: a request from anywhere else
  // (another program, a web page guessing the port) neither signs in nor cancels.
  if (!p.state || *p.state != expected_state) return Verdict::ignore;
  // Tested before the code, so a redirect that carries both counts as cancelled.
  if (p.error) return Verdict::cancelled;
  if (p.code) return Verdict::code;
  return Verdict::ignore;
}

std::string page_response(Page page) {
  std::string html;
  switch (page) {
    case Page::signed_in: html = page_html("Signed in", "You can close this window and return to Ostrel."); break;
    case Page::cancelled:
      html = page_html("Sign-in cancelled", "You can close this window and return to Ostrel.");
      break;
    case Page::not_this_sign_in:
      html = page_html("Not part of this sign-in", "Ostrel isn't waiting for this page. You can close this window.");
      break;
  }
  // No content-length is sent, so the end of the connection marks the end of the page, and
  // serve_connection has to close after writing.
  return "HTTP/1.1 200 OK\r\ncontent-type: text/html; charset=utf-8\r\nconnection: close\r\n\r\n" + html;
}

struct RedirectListener::Impl {
  explicit Impl(asio::any_io_executor caller)
      : strand(asio::make_strand(caller)), v4(strand), v6(strand), deadline(strand),
        done(lib::Completion<std::optional<lib::Result<std::string>>>::create(caller)) {}

  // Declared first because members are initialised in declaration order and the acceptors and the
  // timer are built on it.
  asio::strand<asio::any_io_executor> strand;
  tcp::acceptor v4;
  tcp::acceptor v6;
  asio::steady_timer deadline;
  // Optional only because a completion's value must have a default.
  std::shared_ptr<lib::Completion<std::optional<lib::Result<std::string>>>> done;
  std::string expected_state;
  bool started = false;
  bool finished = false;
  // Weak, because each serve_connection owns its socket; finish uses the list to close connections
  // that are still open.
  std::list<std::weak_ptr<tcp::socket>> connections;

  // On the strand. The first outcome counts; everything still open is closed.
  void finish(lib::Result<std::string> outcome) {
    if (finished) return;
    finished = true;
    std::error_code ec;
    // Closing makes pending accepts and reads complete with an error. finished is already set by
    // then, and accept_loop checks it before it looks at the error, so it just leaves.
    v4.close(ec);
    v6.close(ec);
    deadline.cancel();
    for (auto& w : connections)
      if (auto s = w.lock()) s->close(ec);
    connections.clear();
    done->set(std::optional<lib::Result<std::string>>(std::move(outcome)));
  }
};

namespace {

using Impl = RedirectListener::Impl;

lib::Task<void> serve_connection(std::shared_ptr<Impl> self, std::shared_ptr<tcp::socket> s) {
  // Covers reading and answering together. It is built on the strand, so its handler can't close
  // the socket in the middle of a step of this coroutine.
  asio::steady_timer limit(self->strand);
  limit.expires_after(CONNECTION_TIME_LIMIT);
  std::weak_ptr<tcp::socket> weak = s;
  limit.async_wait([weak](std::error_code ec) {
    if (ec) return;
    if (auto sock = weak.lock()) {
      std::error_code ignored;
      sock->close(ignored);
    }
  });

  std::string head;
  char buf[4096];
  bool failed = false;
  // The size is checked before a read, so head can reach 32767 + 4096 = 36863 bytes. A head
  // stopped by the cap is still parsed, as its request line comes first.
  while (head.size() < HEAD_CAP && !head_complete(head)) {
    std::error_code ec;
    std::size_t n = co_await s->async_read_some(asio::buffer(buf), asio::redirect_error(asio::use_awaitable, ec));
    head.append(buf, n);
    if (ec) {
      // End of stream is no failure: a peer that closes its sending side after the request is
      // judged by what arrived.
      failed = ec != asio::error::eof;
      break;
    }
  }
  // A connection that was reset, timed out or closed by the end of the attempt is dropped.
  if (failed || self->finished) {
    limit.cancel();
    std::error_code ignored;
    s->close(ignored);
    co_return;
  }

  RedirectParams params = parse_redirect(head);
  Page page = Page::not_this_sign_in;
  // Nothing suspends between the finished check above and finish below, so of two connections with
  // the right state only one is told it signed in; the other is dropped.
  switch (judge(params, self->expected_state)) {
    case Verdict::code:
      page = Page::signed_in;
      // Taken off the list first, since finish closes every socket on it and the page could then
      // not be sent.
      self->connections.remove_if([&](const std::weak_ptr<tcp::socket>& w) { return w.lock() == s; });
      self->finish(std::move(*params.code));
      break;
    case Verdict::cancelled: {
      page = Page::cancelled;
      self->connections.remove_if([&](const std::weak_ptr<tcp::socket>& w) { return w.lock() == s; });
      std::string detail = log_safe(*params.error);
      self->finish(lib::fail(user_error(CANCELLED, "oauth redirect", detail)));
      break;
    }
    case Verdict::ignore: break;
  }

  // Has to live until the write is done, because asio::buffer refers to the string without copying
  // it.
  std::string answer = page_response(page);
  std::error_code ec;
  co_await asio::async_write(*s, asio::buffer(answer), asio::redirect_error(asio::use_awaitable, ec));
  s->shutdown(tcp::socket::shutdown_send, ec);
  s->close(ec);
  limit.cancel();
}

lib::Task<void> accept_loop(std::shared_ptr<Impl> self, bool ipv6) {
  tcp::acceptor& acceptor = ipv6 ? self->v6 : self->v4;
  for (;;) {
    std::error_code ec;
    tcp::socket sock = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, ec));
    if (self->finished) co_return;
    if (ec) {
      // A peer that gave up before it was taken is not a failure of the listener.
      if (ec == asio::error::connection_aborted) continue;
      // Ends the whole attempt, even when only one of the two acceptors fails.
      self->finish(lib::fail(util::io_error(ec)));
      co_return;
    }
    platform::set_close_on_exec(sock.native_handle());  // no program we start may hold it
    auto s = std::make_shared<tcp::socket>(std::move(sock));
    self->connections.remove_if([](const std::weak_ptr<tcp::socket>& w) { return w.expired(); });
    self->connections.push_back(s);
    // Detached rather than awaited, so a silent peer doesn't hold up the next accept.
    asio::co_spawn(self->strand, serve_connection(self, s), asio::detached);
  }
}

}  // namespace

// Each IPv4 step runs only if those before it succeeded. Listening begins here, so a browser that
// connects before start waits in the system's queue instead of being refused.
lib::Result<std::shared_ptr<RedirectListener>> RedirectListener::bind(asio::any_io_executor ex) {
  auto impl = std::make_shared<Impl>(ex);
  std::error_code ec;
  impl->v4.open(tcp::v4(), ec);
  if (!ec) platform::set_close_on_exec(impl->v4.native_handle());
  if (!ec) impl->v4.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0), ec);
  if (!ec) impl->v4.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return lib::fail(util::io_error(ec));
  auto local = impl->v4.local_endpoint(ec);
  if (ec) {
    impl->v4.close(ec);
    return lib::fail(util::io_error(ec));
  }
  std::uint16_t port = local.port();

  // IPv6 on loopback is optional: a machine without it, or a port another program holds there.
  std::error_code e6;
  impl->v6.open(tcp::v6(), e6);
  if (!e6) platform::set_close_on_exec(impl->v6.native_handle());
  if (!e6) impl->v6.set_option(asio::ip::v6_only(true), e6);
  if (!e6) impl->v6.bind(tcp::endpoint(asio::ip::address_v6::loopback(), port), e6);
  if (!e6) impl->v6.listen(asio::socket_base::max_listen_connections, e6);
  // The closed state records that IPv6 is missing: has_ipv6 and start both go by is_open().
  if (e6) impl->v6.close(e6);

  return std::shared_ptr<RedirectListener>(new RedirectListener(std::move(impl)));
}

// Changes nothing when an outcome exists already; otherwise a pending wait ends with TIMED_OUT.
RedirectListener::~RedirectListener() { stop(lib::CommandError::auth(std::string(TIMED_OUT))); }

// Once finish has closed the acceptor, the lookup fails and yields a default endpoint, so the
// result is 0. Read the port before the attempt can end.
std::uint16_t RedirectListener::port() const {
  std::error_code ec;
  return impl_->v4.local_endpoint(ec).port();
}

bool RedirectListener::has_ipv6() const { return impl_->v6.is_open(); }

void RedirectListener::start(std::string expected_state) {
  auto self = impl_;
  asio::dispatch(self->strand, [self, state = std::move(expected_state)]() mutable {
    if (self->started || self->finished) return;
    self->started = true;
    self->expected_state = std::move(state);
    asio::co_spawn(self->strand, accept_loop(self, false), asio::detached);
    if (self->v6.is_open()) asio::co_spawn(self->strand, accept_loop(self, true), asio::detached);
  });
}

void RedirectListener::set_deadline(std::chrono::steady_clock::duration after) {
  auto self = impl_;
  asio::dispatch(self->strand, [self, after] {
    if (self->finished) return;
    // A new expiry cancels a wait armed earlier, whose handler then gets an error and does
    // nothing, so a second call moves the deadline.
    self->deadline.expires_after(after);
    self->deadline.async_wait([self](std::error_code ec) {
      if (!ec) self->finish(lib::fail(lib::CommandError::auth(std::string(TIMED_OUT))));
    });
  });
}

void RedirectListener::stop(lib::CommandError reason) {
  auto self = impl_;
  asio::dispatch(self->strand, [self, reason = std::move(reason)]() mutable { self->finish(lib::fail(std::move(reason))); });
}

lib::Task<lib::Result<std::string>> RedirectListener::wait() {
  // Copied so that after suspending, the coroutine needs only the completion and not this
  // listener.
  auto done = impl_->done;
  auto outcome = co_await done->wait();
  if (!outcome) co_return lib::fail(lib::CommandError::auth(std::string(TIMED_OUT)));
  co_return std::move(*outcome);
}

}  // namespace auth::msa
