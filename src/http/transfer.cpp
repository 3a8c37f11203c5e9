/*
 * Runs HTTP transfers with libcurl on a pool of detached worker threads, one blocking transfer per
 * thread. start() queues a Transfer, run() sets up the thread's easy handle and performs it, and
 * the callbacks collect the head and pass body chunks on. A plain request hands its head to the
 * awaiting caller, then the worker blocks until decide() names a sink or a discard; an exchange is
 * decided on the worker through begin(), write() and end(). The permit is released before the last
 * completion is set, so whoever wakes up finds it free.
 */
#include "http/cloexec_socket.hpp"
#include "http/transfer.hpp"

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "http/test_config.hpp"
#include "util/text.hpp"

namespace http::detail {

namespace {

// A body the caller dropped is read on (so the connection can be reused) up to this much.
constexpr std::uint64_t kDiscardLimit = 64 * 1024;
// Upper bound on the pool's threads; beyond it jobs wait in the queue.
constexpr unsigned kMaxThreads = 96;

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void capture_head(Transfer& t, CURL* h) {
  long code = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
  char* url = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &url);
  curl_off_t length = -1;
  curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  t.head.status = static_cast<int>(code);
  t.head.url = url ? url : t.request.url();
  // libcurl reports -1 for an unknown length, in which case head.length is left unset.
  if (length >= 0) t.head.length = static_cast<std::uint64_t>(length);
  t.head.headers = std::move(t.incoming);
  t.incoming.clear();
}

// Hands the head to the awaiting coroutine.
void deliver_head(std::shared_ptr<Transfer> self) {
  // The completion is taken out first because `self` is moved into the Response in the same
  // statement that sets it.
  auto done = std::move(self->head_done);
  self->head_done.reset();
  if (done) done->set(lib::Result<Response>(Response(std::move(self))));
}

void deliver_error(Transfer& t, lib::CommandError e) {
  auto done = std::move(t.head_done);
  t.head_done.reset();
  if (done) done->set(lib::Result<Response>(std::move(e)));
}

// Lives on run()'s stack and is handed to libcurl as the callbacks' user pointer, so it has to
// outlast curl_easy_perform.
struct WriteContext {
  std::shared_ptr<Transfer> self;
  CURL* easy;
};

// The final head has arrived: hand it over and wait until the caller says what becomes of the
// body. A caller that never says is taken as having dropped it once the request's own time
// limit has passed.
void head_complete(WriteContext& ctx) {
  Transfer& t = *ctx.self;
  capture_head(t, ctx.easy);
  {
    std::lock_guard lock(t.m);
    t.head_sent = true;
  }
  if (t.exchange) {
    // Decided here and now: an error status is read off, anything else goes to the exchange.
    if (t.head.status >= 400) {
      t.want = Want::discard;
      return;
    }
    lib::Status st = t.exchange->begin(t.head);
    // `begun` stays false when begin() refuses, so end() is not called for this exchange; the
    // stored error makes on_write abort the transfer.
    if (!st.ok()) {
      t.sink_error = std::move(st).error();
      t.want = Want::discard;
      return;
    }
    t.begun = true;
    t.sink = t.exchange;
    t.want = Want::stream;
    return;
  }
  deliver_head(ctx.self);
  auto limit = t.request.time_limit().value_or(t.request.client()->options().total_timeout);
  std::unique_lock lock(t.m);
  // The predicate is tested before sleeping, so a decision made between deliver_head and this wait
  // is not missed. The wait holds up this worker thread inside a libcurl callback.
  if (!t.cv.wait_for(lock, limit, [&] { return t.want.load() != Want::undecided; })) t.want = Want::discard;
}

// A 3xx counts as followed only with a Location header. A 302 without one is the final answer and
// goes to the caller.
bool is_followed_redirect(const Transfer& t, long code) {
  if (!t.request.client()->options().follow_redirects) return false;
  if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
  for (const auto& h : t.incoming)
    if (h.name.size() == 8 && (h.name[0] == 'L' || h.name[0] == 'l') &&
        std::equal(h.name.begin() + 1, h.name.end(), "ocation", [](char a, char b) { return (a | 0x20) == b; }))
      return true;
  return false;
}

// libcurl calls this for each header line, the blank one that closes a head included. Returning
// anything but the full size would abort the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* ctx = static_cast<WriteContext*>(user);
  Transfer& t = *ctx->self;
  std::string_view line(data, size * count);
  if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    t.incoming.clear();  // a new response head (after a redirect or an interim answer)
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(ctx->easy, CURLINFO_RESPONSE_CODE, &code);
    // Interim 1xx heads and redirects about to be followed are passed over. head_sent keeps the
    // head from being delivered twice.
    if (code >= 200 && !t.head_sent && !is_followed_redirect(t, code)) head_complete(*ctx);
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    t.incoming.push_back(
        {std::string(util::trim_ascii(line.substr(0, colon))), std::string(util::trim_ascii(line.substr(colon + 1)))});
  }
  return size * count;
}

size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* ctx = static_cast<WriteContext*>(user);
  Transfer& t = *ctx->self;
  const size_t len = size * count;
  // Covers body data that arrives before a blank line completed the head, so that a decision
  // exists before the first byte is handled.
  if (!t.head_sent) head_complete(*ctx);
  // A return value below the chunk's length makes libcurl stop with a write error; the stored
  // error is what gets reported.
  if (t.sink_error) return 0;
  if (t.want.load() == Want::discard) {
    t.discarded += len;
    // Reading goes on up to exactly 65536 discarded bytes; the chunk that passes this aborts the
    // transfer, and with it the connection's reuse.
    return t.discarded > kDiscardLimit ? 0 : len;
  }
  auto st = t.sink->write(std::string_view(data, len));
  if (!st.ok()) {
    t.sink_error = std::move(st).error();
    return 0;
  }
  t.delivered += len;
  return len;
}

lib::CommandError transport_error(const Transfer& t, CURLcode rc) {
  // The error buffer holds the more specific text when libcurl wrote one; otherwise the generic
  // text for the code is used.
  std::string detail = t.error_buffer[0] ? std::string(t.error_buffer) : curl_easy_strerror(rc);
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
  if (rc == CURLE_OPERATION_TIMEDOUT) detail = "operation timed out (" + detail + ")";
  return lib::CommandError::http(fmt::format("error sending request for url ({}): {}", t.request.url(), detail));
}

lib::CommandError body_error(const Transfer& t, CURLcode rc) {
  std::string detail = t.error_buffer[0] ? std::string(t.error_buffer) : curl_easy_strerror(rc);
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
  return lib::CommandError::http(
      fmt::format("error reading a body from connection for url ({}): {}", t.head.url, detail));
}

curl_slist* build_headers(const Request& r) {
  curl_slist* list = nullptr;
  for (const auto& h : r.headers()) {
    // libcurl sends a header with an empty value only when written as "Name;", since "Name:" would
    // remove the header instead.
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    list = curl_slist_append(list, line.c_str());
  }
  // No "Expect: 100-continue" round trip before a body.
  list = curl_slist_append(list, "Expect:");
  return list;
}

// Asked for between chunks and at least once a second while waiting: a nonzero answer aborts.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->request.stop_token().stop_requested() ? 1 : 0;
}

// Said right before the transfer's last completion: the thread is then about to be free.
void last_word(Transfer& t) {
  if (t.slot) t.slot->handing_back();
  t.slot = nullptr;
}

// Drops the exchange, the sink and the permit before setting the completion, so the resumed
// coroutine does not find this transfer still holding them.
void finish_exchange(Transfer& t, ExchangeOutcome outcome) {
  last_word(t);
  auto done = std::move(t.exchange_done);
  t.exchange_done.reset();
  t.exchange.reset();
  t.sink.reset();
  t.permit.release();
  if (done) done->set(std::move(outcome));
}

void fail_early(std::shared_ptr<Transfer> self, lib::CommandError e) {
  Transfer& t = *self;
  if (t.exchange) {
    ExchangeOutcome o;
    o.result = lib::fail(std::move(e));
    finish_exchange(t, std::move(o));
    return;
  }
  t.permit.release();
  last_word(t);
  deliver_error(t, std::move(e));
}

// The end of an exchange: what the attempt came to, after end() had its say.
void end_exchange(std::shared_ptr<Transfer> self, CURLcode rc) {
  Transfer& t = *self;
  ExchangeOutcome o;
  o.answered = true;
  o.status = t.head.status;
  o.url = t.head.url;
  // Either the status was 400 or above, which leaves the result alone for the caller to judge by
  // o.status, or begin() refused and its error is the result.
  if (!t.begun) {
    if (t.sink_error) o.result = lib::fail(*t.sink_error);
  } else {
    // Once begin() has succeeded, end() is called whether or not the body arrived whole. It is
    // told how the body went, and its return value becomes the outcome.
    lib::Status body;
    if (t.sink_error) body = lib::fail(*t.sink_error);
    else if (rc != CURLE_OK) body = lib::fail(body_error(t, rc));
    o.result = t.exchange->end(std::move(body));
  }
  finish_exchange(t, std::move(o));
}

void run(std::shared_ptr<Transfer> self, TransferPool::Slot& slot) {
  Transfer& t = *self;
  t.slot = &slot;
  CURL* h = slot.easy();
  if (!h) {
    fail_early(std::move(self), lib::CommandError::http(fmt::format("error sending request for url ({}): {}",
                                                                    t.request.url(), "client could not be started")));
    return;
  }
  // Clears the previous job's options but keeps the handle's live connections, which is what lets
  // the next request reuse them.
  curl_easy_reset(h);
  const Request& r = t.request;
  const ClientOptions& opts = r.client()->options();
  NetworkCore& net = r.client()->network().core();
  WriteContext ctx{self, h};

  curl_easy_setopt(h, CURLOPT_URL, r.url().c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for timeouts, which is needed when several threads run
  // transfers.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &open_cloexec_socket);
  curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent().c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(opts.connect_timeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(r.time_limit().value_or(opts.total_timeout).count()));
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, opts.follow_redirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_SHARE, net.share);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.error_buffer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &ctx);
  // Otherwise a proxy's answer to CONNECT would reach on_header looking like a response head.
  curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &ctx);
  // The progress callback is the way a stop request interrupts a running transfer, so it is
  // installed only when a stop can come.
  if (r.stop_token().stop_possible()) {
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  }

  const TestConfig& tc = test_config();
  if (net.connect_to) curl_easy_setopt(h, CURLOPT_CONNECT_TO, net.connect_to);
  if (tc.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, tc.ca_file->c_str());

  curl_slist* headers = build_headers(r);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

  const std::string& method = r.method();
  const auto& body = r.body_bytes();
  // A GET that carries a body takes the last branch, where CURLOPT_CUSTOMREQUEST puts its method
  // name back on what libcurl treats as a POST.
  if (method == "GET" && !body) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    const std::string& bytes = body ? *body : std::string();
    // The explicit size lets a body contain zero bytes. libcurl does not copy POSTFIELDS, so the
    // request's body must stay untouched until the transfer has ended.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body ? body->data() : "");
    if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  CURLcode rc = curl_easy_perform(h);
  // The easy handle outlives this transfer, so its links to the share, the header list and the
  // error buffer are cut before those can go away. The list is freed only after it is unhooked.
  curl_easy_setopt(h, CURLOPT_SHARE, nullptr);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
  curl_slist_free_all(headers);

  bool head_was_sent;
  {
    std::lock_guard lock(t.m);
    head_was_sent = t.head_sent;
  }
  if (t.exchange) {
    // Failing before any head leaves the outcome unanswered, which exchange_with_retry takes as a
    // reason to try again.
    if (!head_was_sent && rc != CURLE_OK) {
      fail_early(std::move(self), transport_error(t, rc));
      return;
    }
    if (!head_was_sent) {  // a bodiless answer that ended before its head was complete
      WriteContext late{self, h};
      head_complete(late);
    }
    end_exchange(std::move(self), rc);
    return;
  }
  if (!head_was_sent) {
    if (rc != CURLE_OK) {
      fail_early(std::move(self), transport_error(t, rc));
      return;
    }
    t.permit.release();
    last_word(t);
    capture_head(t, h);
    {
      // The end and its zero-byte result are recorded before the head is delivered. A caller that
      // asks for the body then gets the result from decide() instead of waiting for a worker that
      // has moved on.
      std::lock_guard lock(t.m);
      t.head_sent = true;
      t.finished = true;
      t.body_result.emplace(std::uint64_t{0});
    }
    deliver_head(std::move(self));
    return;
  }

  lib::Result<std::uint64_t> result = std::uint64_t{0};
  // The order matters: a sink error or a discard past its limit also makes rc an error, so both
  // are looked at before rc is taken for a connection failure.
  if (t.sink_error) result = lib::Result<std::uint64_t>(*t.sink_error);
  else if (t.want.load() == Want::discard) result = std::uint64_t{0};
  else if (rc != CURLE_OK) result = lib::Result<std::uint64_t>(body_error(t, rc));
  else result = t.delivered;

  t.permit.release();
  last_word(t);
  std::shared_ptr<lib::Completion<lib::Result<std::uint64_t>>> done;
  {
    std::lock_guard lock(t.m);
    t.finished = true;
    // If the caller already asked for the body, its completion is taken here and set after the
    // lock is let go; otherwise the result is parked in body_result for a later decide().
    if (t.body_done) done = std::move(t.body_done);
    else t.body_result.emplace(std::move(result));
  }
  if (done) done->set(std::move(result));
}

}  // namespace

// At least one permit, since a limit of zero would let no fetch start.
NetworkCore::NetworkCore(NetworkOptions options) : fetch_limit(std::max<std::size_t>(options.fetches_in_flight, 1)) {
  global_init();
  for (const auto& entry : test_config().connect_to) connect_to = curl_slist_append(connect_to, entry.c_str());
  share = curl_share_init();
  // Transfers still work without a share: a null CURLOPT_SHARE leaves each handle with its own
  // caches.
  if (!share) return;
  curl_share_setopt(share, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share, CURLSHOPT_LOCKFUNC,
                    +[](CURL*, curl_lock_data data, curl_lock_access, void* user) {
                      // One lock per kind of shared data; the access mode is ignored, so readers
                      // exclude each other too.
                      static_cast<NetworkCore*>(user)->locks[data].lock();
                    });
  curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* user) {
    static_cast<NetworkCore*>(user)->locks[data].unlock();
  });
  // Connections stay with each transfer thread's handle: libcurl does not support one
  // connection cache used by concurrent threads.
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_PSL);
}

NetworkCore::~NetworkCore() {
  // run() detaches its handle from the share after each transfer, as libcurl does not free a share
  // that is still in use.
  if (share) curl_share_cleanup(share);
  curl_slist_free_all(connect_to);
}

// The state is shared with the threads, which are detached and outlive the pool.
TransferPool::TransferPool() : state_(std::make_shared<State>()) {}

// Wakes the idle threads and lets go of all of them without waiting. Jobs already queued are still
// taken by busy threads, because loop() looks at the queue before it heeds `stopping`.
TransferPool::~TransferPool() {
  std::lock_guard lock(state_->m);
  state_->stopping = true;
  for (Worker* w : state_->idle) w->cv.notify_one();
  for (auto& th : state_->threads) th.detach();
  state_->threads.clear();
}

void TransferPool::post(Job job) {
  std::unique_lock lock(state_->m);
  if (!state_->idle.empty()) {
    Worker* w = state_->idle.back();
    // Taken off the idle list under the lock, so two posts cannot give their jobs to the same
    // worker.
    state_->idle.pop_back();
    w->job = std::move(job);
    lock.unlock();
    w->cv.notify_one();
    return;
  }
  // With one thread handing back, a single queued job waits for it (1 > 1 is false), while a
  // second one makes a new thread (2 > 1).
  state_->queue.push_back(std::move(job));
  // A thread whose job is about to end takes a queued job next; make one only beyond those.
  if (state_->queue.size() > state_->handing_back && state_->threads.size() < kMaxThreads)
    state_->threads.emplace_back([s = state_] { loop(s); });
}

void TransferPool::Slot::handing_back() {
  std::lock_guard lock(state_->m);
  // Counts a thread once per job; loop() takes the mark back when the thread returns for more
  // work.
  if (marked_) return;
  marked_ = true;
  ++state_->handing_back;
}

void TransferPool::loop(std::shared_ptr<State> s) {
  Slot slot(curl_easy_init(), s.get());  // the handle is kept as long as the thread, which never ends
  // Lives on the thread's stack while the idle list points at it, which holds because the thread
  // does not return from loop().
  Worker self;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(s->m);
      // Undone under the same lock that guards the queue, so post() does not count on a thread
      // that has already come back.
      if (slot.marked_) {
        slot.marked_ = false;
        --s->handing_back;
      }
      if (!s->queue.empty()) {
        job = std::move(s->queue.front());
        s->queue.pop_front();
      } else {
        if (!s->stopping) {
          s->idle.push_back(&self);
          self.cv.wait(lock, [&] { return static_cast<bool>(self.job) || s->stopping; });
        }
        // A job handed over just before the pool stopped is still run; only a thread without one
        // parks.
        if (!self.job) {
          // The pool is gone: park for good rather than end. A thread that ends while the process
          // exits (a pool may go with exit-time destructors, or with one of its own jobs) runs the
          // TLS library's per-thread clean-up after that library's exit clean-up, freeing the
          // same memory twice.
          s->idle.erase(std::remove(s->idle.begin(), s->idle.end(), &self), s->idle.end());
          for (;;) self.cv.wait(lock);
        }
        job = std::move(self.job);
        // A moved-from function may still test as true, so it is emptied explicitly or the next
        // wait could wake for a stale job.
        self.job = nullptr;
      }
    }
    // Runs without the lock, so other threads can post and take jobs during the transfer.
    job(slot);
  }
}

Transfer::Transfer(Request r, std::shared_ptr<lib::Completion<lib::Result<Response>>> done)
    : request(std::move(r)), head_done(std::move(done)) {}

Transfer::Transfer(Request r, std::shared_ptr<Exchange> ex, std::shared_ptr<lib::Completion<ExchangeOutcome>> done)
    : request(std::move(r)), exchange(std::move(ex)), exchange_done(std::move(done)) {}

void start(std::shared_ptr<Transfer> transfer) {
  // Fetched before the lambda's capture empties `transfer`.
  NetworkCore& net = transfer->request.client()->network().core();
  net.pool.post([t = std::move(transfer)](TransferPool::Slot& slot) mutable { run(std::move(t), slot); });
}

// Tells the worker what to do with the body; the first decision wins and later ones are ignored.
// If the transfer has already finished, its result goes to finished_result when given, and `done`
// will not be set.
void decide(Transfer& t, Want want, std::shared_ptr<BodySink> sink,
            std::shared_ptr<lib::Completion<lib::Result<std::uint64_t>>> done,
            std::optional<lib::Result<std::uint64_t>>* finished_result) {
  {
    std::lock_guard lock(t.m);
    if (t.finished) {
      if (finished_result && t.body_result) *finished_result = std::move(*t.body_result);
      else if (finished_result) finished_result->emplace(std::uint64_t{0});
      return;
    }
    if (t.want.load() != Want::undecided) return;
    // Sink and completion are in place before `want` changes, because the worker acts on them as
    // soon as it sees the decision.
    t.sink = std::move(sink);
    t.body_done = std::move(done);
    t.want = want;
  }
  t.cv.notify_all();
}

}  // namespace http::detail
