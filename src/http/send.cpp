/*
 * Sends requests from coroutines and retries the ones worth repeating. Each attempt waits for a
 * permit of the network's fetch limit, moves request and permit into a Transfer, starts it on a
 * worker thread and awaits a completion that the worker sets. send() returns once the head is
 * there and leaves the body to stream_body() or read_body_capped(), while an exchange handles head
 * and body on the worker and reports once at the end.
 */
#include <limits>

#include <asio/this_coro.hpp>
#include <fmt/format.h>

#include "core/runtime.hpp"
#include "http/client.hpp"
#include "http/network.hpp"
#include "http/test_config.hpp"
#include "http/transfer.hpp"

namespace http {

namespace {

// Clamps instead of wrapping: the maximum minus 1, plus 5, gives the maximum. A wrapped sum would
// look small and slip under the cap.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

lib::CommandError over_cap(std::string_view url) {
  return lib::CommandError::state(fmt::format("{} sent more data than expected — stopped.", url));
}

// Collects a body in memory, refusing to grow past the cap.
class CappedSink : public BodySink {
 public:
  CappedSink(std::uint64_t cap, std::string url) : cap_(cap), url_(std::move(url)) {}
  lib::Status write(std::string_view chunk) override {
    // Tested before appending, so the data held does not exceed the cap; a body of exactly cap_
    // bytes is accepted.
    if (saturating_add(data.size(), chunk.size()) > cap_) return lib::fail(over_cap(url_));
    data.append(chunk);
    return {};
  }
  std::string data;

 private:
  std::uint64_t cap_;
  std::string url_;
};

// An answer of 400 or above: its error, and whether it ends the retries (4xx) or another attempt
// may help (5xx).
struct Refusal {
  lib::CommandError error;
  bool final;
};
std::optional<Refusal> refusal(int status, std::string_view url) {
  if (status < 400) return std::nullopt;
  // 404 gives a final refusal, 503 one that may be retried.
  return Refusal{status_error(status, url), status < 500};
}

lib::CommandError stopped(std::string_view url) {
  return lib::CommandError::http(fmt::format("error sending request for url ({}): stopped", url));
}

// A state built without a client (some tests) sends nothing rather than touching a null one.
lib::CommandError no_client(std::string_view url) {
  return lib::CommandError::http(fmt::format("error sending request for url ({}): no client", url));
}

// Waits for the request's turn in its network's fetch limit; nothing once it was told to stop.
lib::Task<std::optional<lib::async::Semaphore::Permit>> turn(const Request& request) {
  lib::async::Semaphore::Permit permit = co_await request.client()->network().fetch_limit().acquire();
  // Checked after the wait, because the stop may have come while the request was queued for its
  // permit.
  if (request.stop_token().stop_requested()) co_return std::nullopt;
  co_return std::move(permit);
}

// One attempt of an exchange.
lib::Task<detail::ExchangeOutcome> exchange_once(Request request, std::shared_ptr<Exchange> exchange) {
  detail::ExchangeOutcome early;
  if (request.build_error()) {
    early.result = lib::fail(*request.build_error());
    co_return early;
  }
  if (!request.client()) {
    early.result = lib::fail(no_client(request.url()));
    co_return early;
  }
  auto permit = co_await turn(request);
  if (!permit) {
    early.result = lib::fail(stopped(request.url()));
    co_return early;
  }
  // The completion is shared with the transfer, whose worker thread sets it, and is bound to this
  // coroutine's executor.
  auto done = lib::Completion<detail::ExchangeOutcome>::create(co_await asio::this_coro::executor);
  auto transfer = std::make_shared<detail::Transfer>(std::move(request), std::move(exchange), done);
  // The permit travels with the transfer and is released by the worker when the transfer ends, not
  // when this coroutine does.
  transfer->permit = std::move(*permit);
  detail::start(std::move(transfer));
  co_return co_await done->wait();
}

}  // namespace

lib::Task<lib::Result<Response>> send(Request request) {
  if (request.build_error()) co_return lib::fail(*request.build_error());
  if (!request.client()) co_return lib::fail(no_client(request.url()));
  auto permit = co_await turn(request);
  if (!permit) co_return lib::fail(stopped(request.url()));
  auto done = lib::Completion<lib::Result<Response>>::create(co_await asio::this_coro::executor);
  auto transfer = std::make_shared<detail::Transfer>(std::move(request), done);
  transfer->permit = std::move(*permit);
  detail::start(std::move(transfer));
  co_return co_await done->wait();
}

// Gives 0 ms for attempt 0, 500 * 2 = 1000 ms for attempt 1 and 500 * 4 = 2000 ms for attempt 2.
std::chrono::milliseconds retry_pause(unsigned attempt) {
  return attempt == 0 ? std::chrono::milliseconds(0) : std::chrono::milliseconds(500) * (1u << attempt);
}

// Makes up to three attempts. Send errors and 5xx answers are tried again, a 4xx ends at once, and
// the last error is returned when the attempts run out. A refused answer is destroyed at the end
// of its round, which discards its body.
lib::Task<lib::Result<Response>> send_with_retry(std::shared_ptr<Client> client, std::string url) {
  std::optional<lib::CommandError> last;
  for (unsigned attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) co_await lib::sleep_for(scaled(retry_pause(attempt)));
    Request r(client, "GET", url);
    lib::Result<Response> answer = co_await send(std::move(r));
    if (!answer.ok()) {
      last = std::move(answer).error();
      continue;
    }
    if (auto no = refusal(answer->status(), answer->url())) {
      if (no->final) co_return lib::fail(std::move(no->error));
      last = std::move(no->error);
      continue;
    }
    co_return std::move(*answer);
  }
  // `last` is set here, since each path that continues the loop stores an error first.
  co_return lib::fail(std::move(*last));
}

lib::Task<lib::Status> exchange_with_retry(std::shared_ptr<Client> client, std::string url,
                                           std::shared_ptr<Exchange> exchange, std::stop_token stop) {
  std::optional<lib::CommandError> last;
  for (unsigned attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) co_await lib::sleep_for(scaled(retry_pause(attempt)));
    if (stop.stop_requested()) co_return lib::fail(stopped(url));
    Request r(client, "GET", url);
    r.stop_on(stop);
    // One exchange object serves all attempts, yet begin() runs on it at most once: it is called
    // just for a status below 400, and such an answer ends the loop even when its body failed.
    detail::ExchangeOutcome o = co_await exchange_once(std::move(r), exchange);
    if (!o.answered) {
      last = std::move(o.result).error();
      continue;
    }
    if (auto no = refusal(o.status, o.url)) {
      if (no->final) co_return lib::fail(std::move(no->error));
      last = std::move(no->error);
      continue;
    }
    co_return std::move(o.result);
  }
  co_return lib::fail(std::move(*last));
}

lib::Task<lib::Result<std::uint64_t>> stream_body(Response response, std::shared_ptr<BodySink> sink) {
  std::shared_ptr<detail::Transfer> t = response.take();
  if (!t) co_return std::uint64_t{0};
  auto done = lib::Completion<lib::Result<std::uint64_t>>::create(co_await asio::this_coro::executor);
  // A transfer may have finished before anyone asked for its body, as with a bodiless answer.
  // decide() then fills `already` and does not keep `done`, so waiting on it would not end.
  std::optional<lib::Result<std::uint64_t>> already;
  detail::decide(*t, detail::Want::stream, std::move(sink), done, &already);
  if (already) co_return std::move(*already);
  co_return co_await done->wait();
}

lib::Task<lib::Result<std::string>> read_body_capped(Response response, std::uint64_t max_bytes) {
  std::string url = response.url();
  // A declared length over the cap is refused before any body is read. Without a declared length
  // the sink enforces the cap as chunks arrive.
  if (auto length = response.content_length(); length && *length > max_bytes) co_return lib::fail(over_cap(url));
  auto sink = std::make_shared<CappedSink>(max_bytes, url);
  // The second pointer is given away; `sink` keeps the collected data reachable once the stream
  // has ended.
  std::shared_ptr<BodySink> as_sink = sink;
  lib::Result<std::uint64_t> n = co_await stream_body(std::move(response), std::move(as_sink));
  if (!n.ok()) co_return lib::fail(std::move(n).error());
  co_return std::move(sink->data);
}

lib::Task<lib::Result<std::string>> response_bytes(Response response) {
  co_return co_await read_body_capped(std::move(response), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace http
