#include "downloader/downloader.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <limits>
#include <thread>
#include <mutex>
#include <set>
#include <unordered_set>

#include <asio/co_spawn.hpp>
#include <asio/this_coro.hpp>
#include <fmt/format.h>

#include "http/hex_digest.hpp"
#include "lib/completion.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace downloader {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSlack = 1'048'576;
constexpr std::uint64_t kUnknownCap = 2'147'483'648ull;
constexpr std::uint64_t kByteReportStep = 4'194'304;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok && n == 2) ok = c >= 0xC2;
    if (ok && n == 3) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
    }
    if (ok && n == 4) {
      auto c1 = static_cast<unsigned char>(s[i + 1]);
      ok = c <= 0xF4 && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
    }
    if (ok) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// A blocking job whose failure to run at all is the io error "background task failed".
template <typename F>
auto blocking(F fn) -> lib::Task<typename lib::detail::as_result<std::invoke_result_t<F>>::type> {
  auto r = co_await lib::run_blocking_with("background task failed", "download", std::move(fn));
  if (!r.ok() && r.error().kind == lib::ErrorKind::state) co_return lib::fail(lib::CommandError::io("background task failed"));
  co_return r;
}

// Temporary files in use by any call of this process; a second writer of one waits its turn.
std::mutex claims_lock;
std::set<std::string> claims;

lib::Task<void> claim_temp(std::string path) {
  for (;;) {
    {
      std::lock_guard lock(claims_lock);
      if (claims.insert(path).second) co_return;
    }
    co_await lib::sleep_for(std::chrono::milliseconds(20));
  }
}

void release_temp(const std::string& path) {
  std::lock_guard lock(claims_lock);
  claims.erase(path);
}

// Write buffers taken straight from the system and given back at once, so the peak memory of a
// run depends on how many downloads run at a time, never on how large their files are.
template <typename T>
struct PageAllocator {
  using value_type = T;
  PageAllocator() = default;
  template <typename U>
  PageAllocator(const PageAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) { ::munmap(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PageAllocator<U>&) const { return true; }
};
using Buffer = std::vector<char, PageAllocator<char>>;

lib::Status write_fd(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return lib::fail(util::io_error_errno(errno));
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return {};
}

// Writes a large file's buffers in order on a thread of its own, so that the disk works while
// the next bytes are received and hashed. At most kWriterSlots buffers exist: memory stays flat.
class BackgroundWriter {
 public:
  explicit BackgroundWriter(int fd) : fd_(fd), thread_([this] { loop(); }) {}
  ~BackgroundWriter() { (void)close_out(); }

  // A free buffer to fill (waits while all are queued); nothing after a write error.
  std::optional<Buffer> take_free() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return !free_.empty() || made_ < kWriterSlots || error_; });
    if (error_) return std::nullopt;
    if (!free_.empty()) {
      Buffer b = std::move(free_.back());
      free_.pop_back();
      b.clear();
      return b;
    }
    ++made_;
    Buffer b;
    b.reserve(kWriterBuffer);
    return b;
  }

  lib::Status push(Buffer buf) {
    std::lock_guard lock(m_);
    if (error_) return lib::fail(*error_);
    queue_.push_back(std::move(buf));
    cv_.notify_all();
    return {};
  }

  // Waits for every queued buffer to be written.
  lib::Status close_out() {
    {
      std::lock_guard lock(m_);
      if (closed_) return error_ ? lib::Status(lib::fail(*error_)) : lib::Status();
      closed_ = true;
      cv_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(m_);
    if (error_) return lib::fail(*error_);
    return {};
  }

  static constexpr std::size_t kWriterBuffer = 1'048'576;

 private:
  static constexpr std::size_t kWriterSlots = 4;

  void loop() {
    for (;;) {
      Buffer buf;
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return;
        buf = std::move(queue_.front());
        queue_.pop_front();
      }
      lib::Status st = error_ ? lib::Status() : write_fd(fd_, buf.data(), buf.size());
      std::lock_guard lock(m_);
      if (!st.ok() && !error_) error_ = std::move(st).error();
      free_.push_back(std::move(buf));
      cv_.notify_all();
    }
  }

  int fd_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Buffer> queue_;
  std::vector<Buffer> free_;
  std::size_t made_ = 0;
  bool closed_ = false;
  std::optional<lib::CommandError> error_;
  std::thread thread_;
};

// Streams the body into the temporary file and the digest; runs on the transfer's own thread.
// Small bodies are written chunk by chunk as they arrive; past 4 MiB a background writer takes
// over the disk writes.
class FileSink : public http::BodySink {
 public:
  FileSink(int fd, DigestKind kind, std::uint64_t cap, std::string url, std::string detail,
           std::shared_ptr<DownloadProgress> progress)
      : fd_(fd), cap_(cap), url_(std::move(url)), detail_(std::move(detail)), progress_(std::move(progress)) {
    if (kind == DigestKind::sha1) hasher_.emplace(util::DigestAlgo::sha1);
    if (kind == DigestKind::sha512) hasher_.emplace(util::DigestAlgo::sha512);
  }
  ~FileSink() override { abandon(); }

  lib::Status write(std::string_view chunk) override {
    if (saturating_add(written, chunk.size()) > cap_)
      return lib::fail(lib::CommandError::state(
          fmt::format("{} sent more data than it should have — download stopped.", url_)));
    if (hasher_) hasher_->update(chunk);
    if (!writer_ && written + chunk.size() > kBackgroundFrom) {
      writer_ = std::make_unique<BackgroundWriter>(fd_);
      auto b = writer_->take_free();
      if (!b) return lib::fail(util::io_error_errno(EIO));
      buffer_ = std::move(*b);
    }
    if (!writer_) {
      OSTREL_CHECK(write_fd(fd_, chunk.data(), chunk.size()));
    } else {
      std::size_t off = 0;
      while (off < chunk.size()) {
        std::size_t n = std::min(chunk.size() - off, BackgroundWriter::kWriterBuffer - buffer_.size());
        buffer_.insert(buffer_.end(), chunk.begin() + off, chunk.begin() + off + n);
        off += n;
        if (buffer_.size() == BackgroundWriter::kWriterBuffer) OSTREL_CHECK(flush());
      }
    }
    written += chunk.size();
    count(chunk.size());
    return {};
  }

  // Writes what is buffered and closes the file.
  lib::Status finish() {
    lib::Status st = flush();
    if (writer_) {
      lib::Status w = writer_->close_out();
      if (st.ok()) st = std::move(w);
    }
    int rc = ::close(fd_);
    fd_ = -1;
    if (!st.ok()) return st;
    if (rc != 0) return lib::fail(util::io_error_errno(errno));
    return {};
  }

  void abandon() {
    if (writer_) (void)writer_->close_out();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string digest_hex() { return hasher_ ? hasher_->finish_hex() : std::string(); }

  std::uint64_t written = 0;

 private:
  static constexpr std::uint64_t kBackgroundFrom = 4'194'304;

  lib::Status flush() {
    if (!writer_ || buffer_.empty()) return {};
    OSTREL_CHECK(writer_->push(std::move(buffer_)));
    auto b = writer_->take_free();
    if (!b) return writer_->close_out();
    buffer_ = std::move(*b);
    return {};
  }

  void count(std::uint64_t n) {
    DownloadProgress& pr = *progress_;
    std::uint64_t d = pr.done_bytes.fetch_add(n) + n;
    std::uint64_t l = pr.last_reported_bytes.load();
    if (d < l || d - l < kByteReportStep) return;
    if (!pr.last_reported_bytes.compare_exchange_strong(l, d)) return;
    if (!pr.sink || !*pr.sink) return;
    SetupProgress p;
    p.phase = pr.phase;
    p.detail = detail_;
    p.done_files = pr.done_files.load();
    p.total_files = pr.total_files;
    p.done_bytes = d;
    p.total_bytes = pr.total_bytes;
    (*pr.sink)(std::move(p));
  }

  int fd_;
  std::uint64_t cap_;
  std::string url_;
  std::string detail_;
  std::shared_ptr<DownloadProgress> progress_;
  std::optional<util::Hasher> hasher_;
  Buffer buffer_;
  std::unique_ptr<BackgroundWriter> writer_;
};

void subtract_bytes(DownloadProgress& p, std::uint64_t n) {
  std::uint64_t cur = p.done_bytes.load();
  while (!p.done_bytes.compare_exchange_weak(cur, cur >= n ? cur - n : 0)) {
  }
}

lib::Task<lib::Status> fetch_into(DownloadItem item, fs::path temp, std::shared_ptr<http::Client> client,
                                  std::shared_ptr<DownloadProgress> progress) {
  std::string url = item.url;
  lib::Result<http::Response> answer = co_await http::send_with_retry(client, std::move(url));
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());

  // The folders and the temporary file (emptied, so a leftover never mixes in), in one job.
  fs::path parent = item.path.parent_path();
  auto open_job = [parent, temp]() -> lib::Result<int> {
    if (!parent.empty()) {
      std::error_code ec;
      fs::create_directories(parent, ec);
      if (ec) return lib::fail(util::io_error(ec));
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return lib::fail(util::io_error_errno(errno));
    return fd;
  };
  lib::Result<int> fd = co_await blocking(std::move(open_job));
  if (!fd.ok()) co_return lib::fail(std::move(fd).error());

  std::uint64_t cap = (item.size && *item.size > 0) ? saturating_add(*item.size, kSlack) : kUnknownCap;
  std::string detail = item.path.has_filename() ? valid_utf8(item.path.filename().string()) : std::string();
  auto sink = std::make_shared<FileSink>(*fd, item.digest.kind, cap, item.url, detail, progress);
  std::shared_ptr<http::BodySink> as_sink = sink;
  lib::Result<std::uint64_t> streamed = co_await http::stream_body(std::move(*answer), std::move(as_sink));

  // Closes the file, judges what arrived and gives it its name, in one job. Every failure before
  // the rename removes the temporary file; the caller takes its bytes back out.
  struct Outcome {
    lib::Status status;
    bool keep_bytes = false;  // a failed rename: the temporary file and its bytes stay
  };
  std::optional<lib::CommandError> stream_error;
  if (!streamed.ok()) stream_error = std::move(streamed).error();
  auto finish_job = [sink, stream_error, item, temp]() -> lib::Result<Outcome> {
    auto drop = [&](lib::CommandError e) {
      ::unlink(temp.c_str());
      return Outcome{lib::fail(std::move(e)), false};
    };
    if (stream_error) {
      sink->abandon();
      return drop(*stream_error);
    }
    lib::Status closed = sink->finish();
    if (!closed.ok()) return drop(std::move(closed).error());
    if (item.digest.kind != DigestKind::none) {
      lib::Status match = util::hex_text_matches(sink->digest_hex(), item.digest.hex, item.path.string());
      if (!match.ok()) return drop(std::move(match).error());
    }
    // A known size must be met exactly, so a short body without a digest is not taken as whole.
    if (item.size && *item.size > 0 && sink->written != *item.size)
      return drop(lib::CommandError::state(fmt::format("{} sent {} bytes where {} were expected — download stopped.",
                                                       item.url, sink->written, *item.size)));
    if (::rename(temp.c_str(), item.path.c_str()) != 0)
      return Outcome{lib::fail(util::io_error_errno(errno)), true};
    return Outcome{lib::Status(), false};
  };
  lib::Result<Outcome> outcome = co_await blocking(std::move(finish_job));
  if (!outcome.ok()) co_return lib::fail(std::move(outcome).error());
  if (!outcome->status.ok()) {
    if (!outcome->keep_bytes) subtract_bytes(*progress, sink->written);
    co_return lib::fail(std::move(outcome->status).error());
  }
  progress->done_files.fetch_add(1);
  util::report_progress(*progress, detail, false);
  co_return lib::Status();
}

lib::Task<lib::Status> download_one_to(DownloadItem item, fs::path temp, std::shared_ptr<http::Client> client,
                                       std::shared_ptr<DownloadProgress> progress) {
  std::string key = temp.string();
  co_await claim_temp(key);
  lib::Status st = co_await fetch_into(std::move(item), std::move(temp), std::move(client), std::move(progress));
  release_temp(key);
  co_return st;
}

// Runs jobs over a list with a bounded number in flight; results in finishing order.
template <typename R>
struct Stage {
  std::mutex m;
  std::size_t next = 0;
  std::size_t total = 0;
  std::size_t workers = 0;
  std::vector<std::pair<std::size_t, R>> results;
  std::shared_ptr<lib::Completion<bool>> done;

  std::optional<std::size_t> take() {
    std::lock_guard lock(m);
    if (next >= total) return std::nullopt;
    return next++;
  }
  void put(std::size_t i, R r) {
    std::lock_guard lock(m);
    results.emplace_back(i, std::move(r));
  }
  void worker_ended() {
    bool last;
    {
      std::lock_guard lock(m);
      last = --workers == 0;
    }
    if (last) done->set(true);
  }
};

struct CheckStage : Stage<bool> {
  std::vector<DownloadItem> items;
};

lib::Task<void> check_worker(std::shared_ptr<CheckStage> s) {
  while (auto i = s->take()) {
    DownloadItem item = s->items[*i];
    auto job = [item]() -> bool { return needs_download(item); };
    lib::Result<bool> needed = co_await lib::run_blocking(std::move(job));
    s->put(*i, needed.ok() ? *needed : true);
  }
}

struct FetchStage : Stage<lib::Status> {
  std::vector<DownloadItem> items;
  std::vector<fs::path> temps;
  std::shared_ptr<http::Client> client;
  std::shared_ptr<DownloadProgress> progress;
};

lib::Task<void> fetch_worker(std::shared_ptr<FetchStage> s) {
  while (auto i = s->take()) {
    DownloadItem item = s->items[*i];
    fs::path temp = s->temps[*i];
    lib::Status st = co_await download_one_to(std::move(item), std::move(temp), s->client, s->progress);
    s->put(*i, std::move(st));
  }
}

template <typename S>
lib::Task<void> run_stage(std::shared_ptr<S> s, std::size_t limit, lib::Task<void> (*worker)(std::shared_ptr<S>)) {
  auto ex = co_await asio::this_coro::executor;
  s->done = lib::Completion<bool>::create(ex);
  std::size_t n = std::min(limit, s->total);
  if (n == 0) co_return;
  s->workers = n;
  for (std::size_t k = 0; k < n; ++k)
    asio::co_spawn(ex, worker(s), [s](std::exception_ptr) { s->worker_ended(); });
  co_await s->done->wait();
}

// Temporary names for the kept items, different for every target of the call.
std::vector<fs::path> temp_names(const std::vector<DownloadItem>& items) {
  std::unordered_set<std::string> taken;
  for (const auto& it : items) taken.insert(it.path.string());
  std::vector<fs::path> out;
  out.reserve(items.size());
  for (const auto& it : items) {
    fs::path t = temp_path_for(it.path);
    if (taken.count(t.string())) {
      std::string name = it.path.filename().string();
      for (unsigned n = 0;; ++n) {
        std::string alt = n == 0 ? name + ".ostrel-part" : fmt::format("{}.{}.ostrel-part", name, n);
        t = it.path.parent_path() / alt;
        if (!taken.count(t.string())) break;
      }
    }
    taken.insert(t.string());
    out.push_back(std::move(t));
  }
  return out;
}

void send_record(const std::shared_ptr<ProgressSink>& sink, SetupProgress p) {
  if (sink && *sink) (*sink)(std::move(p));
}

}  // namespace

lib::Task<lib::Status> download_one(DownloadItem item, std::shared_ptr<http::Client> client,
                                    std::shared_ptr<DownloadProgress> progress) {
  fs::path temp = temp_path_for(item.path);
  co_return co_await download_one_to(std::move(item), std::move(temp), std::move(client), std::move(progress));
}

lib::Task<std::vector<lib::Status>> download_files(std::vector<DownloadItem> items,
                                                   std::shared_ptr<http::Client> client,
                                                   std::shared_ptr<DownloadProgress> progress) {
  auto s = std::make_shared<FetchStage>();
  s->temps = temp_names(items);
  s->total = items.size();
  s->items = std::move(items);
  s->client = std::move(client);
  s->progress = std::move(progress);
  co_await run_stage<FetchStage>(s, max_downloads_in_flight, &fetch_worker);
  std::vector<lib::Status> out;
  out.reserve(s->results.size());
  for (auto& [_, st] : s->results) out.push_back(std::move(st));
  co_return out;
}

lib::Task<lib::Status> download_all(std::vector<DownloadItem> items, std::shared_ptr<ProgressSink> sink,
                                    std::shared_ptr<http::Client> client, std::string phase) {
  SetupProgress checking;
  checking.phase = phase;
  checking.detail = "Checking files…";
  send_record(sink, std::move(checking));

  // One download per target: items naming the same file (asset objects that share a hash) would
  // otherwise write one temporary file at the same time.
  {
    std::unordered_set<std::string> seen;
    std::vector<DownloadItem> unique;
    unique.reserve(items.size());
    for (auto& it : items)
      if (seen.insert(it.path.lexically_normal().string()).second) unique.push_back(std::move(it));
    items = std::move(unique);
  }

  auto checks = std::make_shared<CheckStage>();
  checks->total = items.size();
  checks->items = std::move(items);
  co_await run_stage<CheckStage>(checks, max_checks_in_flight, &check_worker);
  std::vector<DownloadItem> kept;
  for (auto& [i, needed] : checks->results)
    if (needed) kept.push_back(std::move(checks->items[i]));

  auto progress = std::make_shared<DownloadProgress>();
  progress->phase = phase;
  progress->sink = sink;
  progress->total_files = kept.size();
  for (const auto& it : kept)
    if (it.size) progress->total_bytes = saturating_add(progress->total_bytes, *it.size);

  if (kept.empty()) {
    util::report_progress(*progress, "Done", true);
    co_return lib::Status();
  }
  SetupProgress start;
  start.phase = phase;
  start.total_files = progress->total_files;
  start.total_bytes = progress->total_bytes;
  send_record(sink, std::move(start));

  std::vector<lib::Status> results = co_await download_files(std::move(kept), std::move(client), progress);
  for (auto& st : results)
    if (!st.ok()) co_return lib::fail(std::move(st).error());
  util::report_progress(*progress, "Done", true);
  co_return lib::Status();
}

}  // namespace downloader
