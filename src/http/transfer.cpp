#include "http/cloexec_socket.hpp"
#include "http/transfer.hpp"

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "http/test_config.hpp"

namespace http::detail {

namespace {

// A body the caller dropped is read on (so the connection can be reused) up to this much.
constexpr std::uint64_t kDiscardLimit = 64 * 1024;
constexpr unsigned kMaxThreads = 96;

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Threads that run transfers, grown on demand. Each keeps one easy handle, and with it the
// connections it has open; the thread that went idle last takes the next job, so requests in a
// row find their connection still open.
class TransferPool {
 public:
  void post(std::function<void()> job) {
    std::unique_lock lock(m_);
    if (!idle_.empty()) {
      Worker* w = idle_.back();
      idle_.pop_back();
      w->job = std::move(job);
      lock.unlock();
      w->cv.notify_one();
      return;
    }
    queue_.push_back(std::move(job));
    if (threads_ < kMaxThreads) {
      ++threads_;
      std::thread([this] { loop(); }).detach();
    }
  }

 private:
  struct Worker {
    std::condition_variable cv;
    std::function<void()> job;
  };

  void loop() {
    Worker self;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m_);
        if (!queue_.empty()) {
          job = std::move(queue_.front());
          queue_.pop_front();
        } else {
          idle_.push_back(&self);
          self.cv.wait(lock, [&] { return static_cast<bool>(self.job); });
          job = std::move(self.job);
          self.job = nullptr;
        }
      }
      job();
    }
  }

  std::mutex m_;
  std::deque<std::function<void()>> queue_;
  std::vector<Worker*> idle_;
  unsigned threads_ = 0;
};

TransferPool& pool() {
  static TransferPool* p = new TransferPool();  // lives as long as the process
  return *p;
}

CURL* thread_easy() {
  thread_local CURL* easy = curl_easy_init();
  return easy;
}

std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return std::string(s.substr(a, b - a));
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
  if (length >= 0) t.head.length = static_cast<std::uint64_t>(length);
  t.head.headers = std::move(t.incoming);
  t.incoming.clear();
}

// Hands the head to the awaiting coroutine.
void deliver_head(std::shared_ptr<Transfer> self) {
  auto done = std::move(self->head_done);
  self->head_done.reset();
  if (done) done->set(lib::Result<Response>(Response(std::move(self))));
}

void deliver_error(Transfer& t, lib::CommandError e) {
  auto done = std::move(t.head_done);
  t.head_done.reset();
  if (done) done->set(lib::Result<Response>(std::move(e)));
}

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
  deliver_head(ctx.self);
  auto limit = t.request.time_limit().value_or(t.request.client()->options().total_timeout);
  std::unique_lock lock(t.m);
  if (!t.cv.wait_for(lock, limit, [&] { return t.want.load() != Want::undecided; })) t.want = Want::discard;
}

bool is_followed_redirect(const Transfer& t, long code) {
  if (!t.request.client()->options().follow_redirects) return false;
  if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
  for (const auto& h : t.incoming)
    if (h.name.size() == 8 && (h.name[0] == 'L' || h.name[0] == 'l') &&
        std::equal(h.name.begin() + 1, h.name.end(), "ocation", [](char a, char b) { return (a | 0x20) == b; }))
      return true;
  return false;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* ctx = static_cast<WriteContext*>(user);
  Transfer& t = *ctx->self;
  std::string_view line(data, size * count);
  if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    t.incoming.clear();  // a new response head (after a redirect or an interim answer)
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(ctx->easy, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 200 && !t.head_sent && !is_followed_redirect(t, code)) head_complete(*ctx);
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    t.incoming.push_back({trim(line.substr(0, colon)), trim(line.substr(colon + 1))});
  }
  return size * count;
}

size_t on_write(char* data, size_t size, size_t count, void* user) {
  auto* ctx = static_cast<WriteContext*>(user);
  Transfer& t = *ctx->self;
  const size_t len = size * count;
  if (!t.head_sent) head_complete(*ctx);
  if (t.want.load() == Want::discard) {
    t.discarded += len;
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
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    list = curl_slist_append(list, line.c_str());
  }
  // No "Expect: 100-continue" round trip before a body.
  list = curl_slist_append(list, "Expect:");
  return list;
}

struct TestRoutes {
  curl_slist* connect_to = nullptr;
  TestRoutes() {
    for (const auto& entry : test_config().connect_to) connect_to = curl_slist_append(connect_to, entry.c_str());
  }
};

const TestRoutes& test_routes() {
  static TestRoutes* r = new TestRoutes();
  return *r;
}

void run(std::shared_ptr<Transfer> self) {
  Transfer& t = *self;
  CURL* h = thread_easy();
  if (!h) {
    deliver_error(t, lib::CommandError::http(fmt::format("error sending request for url ({}): {}", t.request.url(),
                                                         "client could not be started")));
    return;
  }
  curl_easy_reset(h);
  const Request& r = t.request;
  const ClientOptions& opts = r.client()->options();
  WriteContext ctx{self, h};

  curl_easy_setopt(h, CURLOPT_URL, r.url().c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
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
  curl_easy_setopt(h, CURLOPT_SHARE, r.client()->core().share);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.error_buffer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &ctx);
  curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &ctx);

  const TestConfig& tc = test_config();
  if (test_routes().connect_to) curl_easy_setopt(h, CURLOPT_CONNECT_TO, test_routes().connect_to);
  if (tc.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, tc.ca_file->c_str());

  curl_slist* headers = build_headers(r);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

  const std::string& method = r.method();
  const auto& body = r.body_bytes();
  if (method == "GET" && !body) {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    const std::string& bytes = body ? *body : std::string();
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body ? body->data() : "");
    if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  CURLcode rc = curl_easy_perform(h);
  curl_easy_setopt(h, CURLOPT_SHARE, nullptr);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
  curl_slist_free_all(headers);

  bool head_was_sent;
  {
    std::lock_guard lock(t.m);
    head_was_sent = t.head_sent;
  }
  if (!head_was_sent) {
    if (rc != CURLE_OK) {
      deliver_error(t, transport_error(t, rc));
      return;
    }
    capture_head(t, h);
    {
      std::lock_guard lock(t.m);
      t.head_sent = true;
      t.finished = true;
      t.body_result.emplace(std::uint64_t{0});
    }
    deliver_head(std::move(self));
    return;
  }

  lib::Result<std::uint64_t> result = std::uint64_t{0};
  if (t.sink_error) result = lib::Result<std::uint64_t>(*t.sink_error);
  else if (t.want.load() == Want::discard) result = std::uint64_t{0};
  else if (rc != CURLE_OK) result = lib::Result<std::uint64_t>(body_error(t, rc));
  else result = t.delivered;

  std::shared_ptr<lib::Completion<lib::Result<std::uint64_t>>> done;
  {
    std::lock_guard lock(t.m);
    t.finished = true;
    if (t.body_done) done = std::move(t.body_done);
    else t.body_result.emplace(std::move(result));
  }
  if (done) done->set(std::move(result));
}

}  // namespace

ClientCore::ClientCore() {
  global_init();
  share = curl_share_init();
  if (!share) return;
  curl_share_setopt(share, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share, CURLSHOPT_LOCKFUNC,
                    +[](CURL*, curl_lock_data data, curl_lock_access, void* user) {
                      static_cast<ClientCore*>(user)->locks[data].lock();
                    });
  curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* user) {
    static_cast<ClientCore*>(user)->locks[data].unlock();
  });
  // Connections stay with each transfer thread's handle: libcurl does not support one
  // connection cache used by concurrent threads.
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_PSL);
}

ClientCore::~ClientCore() {
  if (share) curl_share_cleanup(share);
}

Transfer::Transfer(Request r, std::shared_ptr<lib::Completion<lib::Result<Response>>> done)
    : request(std::move(r)), head_done(std::move(done)) {}

void start(std::shared_ptr<Transfer> transfer) {
  global_init();
  pool().post([t = std::move(transfer)]() mutable { run(std::move(t)); });
}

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
    t.sink = std::move(sink);
    t.body_done = std::move(done);
    t.want = want;
  }
  t.cv.notify_all();
}

}  // namespace http::detail
