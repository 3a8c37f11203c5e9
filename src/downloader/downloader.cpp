#include "downloader/downloader.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <stop_token>
#include <thread>
#include <unordered_set>

#include <fmt/format.h>

#include "util/hex_digest.hpp"
#include "http/network.hpp"
#include "core/async/task_group.hpp"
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

// The temporary file a body is written to. Small bodies are written chunk by chunk as they
// arrive; past 4 MiB a background writer takes over the disk writes.
class FileSink {
 public:
  ~FileSink() { abandon(); }

  // The folders and the temporary file (emptied, so a leftover never mixes in).
  lib::Status open(const fs::path& parent, const fs::path& temp) {
    if (!parent.empty()) {
      std::error_code ec;
      fs::create_directories(parent, ec);
      if (ec) return lib::fail(util::io_error(ec));
    }
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return lib::fail(util::io_error_errno(errno));
    return {};
  }

  lib::Status write(std::string_view chunk) {
    if (!writer_ && written_ + chunk.size() > kBackgroundFrom) {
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
    written_ += chunk.size();
    return {};
  }

  // Writes what is buffered and closes the file.
  lib::Status close() {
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

  int fd_ = -1;
  std::uint64_t written_ = 0;
  Buffer buffer_;
  std::unique_ptr<BackgroundWriter> writer_;
};

// One judgement of a body: sees every chunk before it is written, and the whole at the end.
class Validator {
 public:
  virtual ~Validator() = default;
  virtual lib::Status update(std::string_view chunk) = 0;
  virtual lib::Status finish(std::uint64_t total) = 0;
};

// The content must hash to the expected text (ASCII case ignored).
class DigestValidator : public Validator {
 public:
  DigestValidator(util::DigestAlgo algo, std::string expected, std::string name)
      : hasher_(algo), expected_(std::move(expected)), name_(std::move(name)) {}
  lib::Status update(std::string_view chunk) override {
    hasher_.update(chunk);
    return {};
  }
  lib::Status finish(std::uint64_t) override { return util::hex_text_matches(hasher_.finish_hex(), expected_, name_); }

 private:
  util::Hasher hasher_;
  std::string expected_;
  std::string name_;
};

// No more than the cap while it streams (the known size and 1 MiB, or 2 GiB when the size is not
// known), and a known size met exactly at the end, so a short body is never taken as whole.
class SizeValidator : public Validator {
 public:
  SizeValidator(std::optional<std::uint64_t> size, std::string url) : url_(std::move(url)) {
    if (size && *size > 0) expected_ = size;
    cap_ = expected_ ? saturating_add(*expected_, kSlack) : kUnknownCap;
  }
  lib::Status update(std::string_view chunk) override {
    if (saturating_add(seen_, chunk.size()) > cap_)
      return lib::fail(lib::CommandError::state(
          fmt::format("{} sent more data than it should have — download stopped.", url_)));
    seen_ += chunk.size();
    return {};
  }
  lib::Status finish(std::uint64_t total) override {
    if (expected_ && total != *expected_)
      return lib::fail(lib::CommandError::state(
          fmt::format("{} sent {} bytes where {} were expected — download stopped.", url_, total, *expected_)));
    return {};
  }

 private:
  std::optional<std::uint64_t> expected_;
  std::uint64_t cap_ = 0;
  std::uint64_t seen_ = 0;
  std::string url_;
};

void subtract_bytes(DownloadProgress& p, std::uint64_t n) {
  std::uint64_t cur = p.done_bytes.load();
  while (!p.done_bytes.compare_exchange_weak(cur, cur >= n ? cur - n : 0)) {
  }
}

// One file's whole job, on the transfer's own thread: open the temporary file when the answer
// arrives, judge and write every chunk, then close, verify and rename. Every failure before the
// rename removes the temporary file and takes its bytes back out of the progress; a failed
// rename leaves both.
class FileJob : public http::Exchange {
 public:
  FileJob(DownloadItem item, fs::path temp, std::shared_ptr<DownloadProgress> progress)
      : item_(std::move(item)), temp_(std::move(temp)), progress_(std::move(progress)) {
    detail_ = item_.path.has_filename() ? valid_utf8(item_.path.filename().string()) : std::string();
    // The digest judges first at the end, then the length.
    if (item_.digest.kind == DigestKind::sha1)
      validators_.push_back(
          std::make_unique<DigestValidator>(util::DigestAlgo::sha1, item_.digest.hex, item_.path.string()));
    if (item_.digest.kind == DigestKind::sha512)
      validators_.push_back(
          std::make_unique<DigestValidator>(util::DigestAlgo::sha512, item_.digest.hex, item_.path.string()));
    validators_.push_back(std::make_unique<SizeValidator>(item_.size, item_.url));
  }

  lib::Status begin(const http::ResponseHead&) override {
    // A later attempt starts over.
    written_ = 0;
    return file_.open(item_.path.parent_path(), temp_);
  }

  lib::Status write(std::string_view chunk) override {
    for (auto& v : validators_) OSTREL_CHECK(v->update(chunk));
    OSTREL_CHECK(file_.write(chunk));
    written_ += chunk.size();
    count(chunk.size());
    return {};
  }

  lib::Status end(lib::Status body) override {
    if (!body.ok()) {
      file_.abandon();
      return drop(std::move(body));
    }
    lib::Status closed = file_.close();
    if (!closed.ok()) return drop(std::move(closed));
    for (auto& v : validators_) {
      lib::Status judged = v->finish(written_);
      if (!judged.ok()) return drop(std::move(judged));
    }
    if (::rename(temp_.c_str(), item_.path.c_str()) != 0) return lib::fail(util::io_error_errno(errno));
    // The count this file made, not a later load: two files finishing at once must not both
    // miss a tenth.
    const std::uint64_t done = progress_->done_files.fetch_add(1) + 1;
    util::report_progress(*progress_, detail_, false, done);
    return {};
  }

 private:
  lib::Status drop(lib::Status failure) {
    ::unlink(temp_.c_str());
    subtract_bytes(*progress_, written_);
    return failure;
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

  DownloadItem item_;
  fs::path temp_;
  std::shared_ptr<DownloadProgress> progress_;
  std::string detail_;
  std::vector<std::unique_ptr<Validator>> validators_;
  FileSink file_;
  std::uint64_t written_ = 0;
};

// Fetches, verifies and places one file, holding its temporary name meanwhile: a second writer
// of that name in this process (another call for the same target) waits its turn.
lib::Task<lib::Status> fetch_file(DownloadItem item, fs::path temp, std::shared_ptr<http::Client> client,
                                  std::shared_ptr<DownloadProgress> progress, std::stop_token stop) {
  auto claim = co_await client->network().file_claims().lock(temp.string());
  std::string url = item.url;
  auto job = std::make_shared<FileJob>(std::move(item), std::move(temp), std::move(progress));
  co_return co_await http::exchange_with_retry(std::move(client), std::move(url), std::move(job), std::move(stop));
}

// Temporary names for n targets (`target_of(i)` gives the i-th), different for every target of
// the call.
template <typename TargetOf>
std::vector<fs::path> temp_names(std::size_t n, TargetOf target_of) {
  std::unordered_set<std::string> taken;
  std::vector<fs::path> targets;
  targets.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    targets.push_back(target_of(i));
    taken.insert(targets.back().string());
  }
  std::vector<fs::path> out;
  out.reserve(n);
  for (const fs::path& target : targets) {
    fs::path t = temp_path_for(target);
    if (taken.count(t.string())) {
      std::string name = target.filename().string();
      for (unsigned k = 0;; ++k) {
        std::string alt = k == 0 ? name + ".ostrel-part" : fmt::format("{}.{}.ostrel-part", name, k);
        t = target.parent_path() / alt;
        if (!taken.count(t.string())) break;
      }
    }
    taken.insert(t.string());
    out.push_back(std::move(t));
  }
  return out;
}

// The items of a vector, as a list.
class VectorList final : public ItemList {
 public:
  explicit VectorList(std::vector<DownloadItem> items) : items_(std::move(items)) {}
  std::size_t size() const override { return items_.size(); }
  DownloadItem at(std::size_t i) const override { return items_[i]; }

 private:
  std::vector<DownloadItem> items_;
};

// What one run of checks found: the items to fetch (indices into the list, ascending) and their
// known sizes added up.
struct Checked {
  std::vector<std::uint32_t> needed;
  std::uint64_t bytes = 0;
};

// Checks the items [begin, end) of the list one after another in one blocking job: which of them
// must be fetched. A job that cannot run leaves every one of them to be fetched.
lib::Task<Checked> check_run(std::shared_ptr<const ItemList> list, std::size_t begin, std::size_t end) {
  auto job = [list, begin, end] {
    Checked c;
    for (std::size_t i = begin; i < end; ++i) {
      DownloadItem item = list->at(i);
      if (!needs_download(item)) continue;
      c.needed.push_back(static_cast<std::uint32_t>(i));
      if (item.size) c.bytes = saturating_add(c.bytes, *item.size);
    }
    return c;
  };
  lib::Result<Checked> checked = co_await lib::run_blocking(std::move(job));
  if (checked.ok()) co_return std::move(*checked);
  Checked all;
  for (std::size_t i = begin; i < end; ++i) {
    all.needed.push_back(static_cast<std::uint32_t>(i));
    if (auto size = list->at(i).size) all.bytes = saturating_add(all.bytes, *size);
  }
  co_return all;
}

// The first failure of a download run, in finishing order.
struct FirstFailure {
  std::mutex m;
  std::optional<lib::CommandError> error;
  void note(lib::CommandError e) {
    std::lock_guard lock(m);
    if (!error) error = std::move(e);
  }
};

// Makes one listed item and fetches it; a failure is noted rather than returned, so that the run
// keeps a flag per file instead of a whole result.
lib::Task<bool> fetch_listed(std::shared_ptr<const ItemList> list, std::uint32_t index, std::optional<fs::path> temp,
                             std::shared_ptr<http::Client> client, std::shared_ptr<DownloadProgress> progress,
                             std::shared_ptr<FirstFailure> failure, std::stop_token stop) {
  DownloadItem item = list->at(index);
  fs::path t = temp ? std::move(*temp) : temp_path_for(item.path);
  lib::Status st = co_await fetch_file(std::move(item), std::move(t), std::move(client), std::move(progress),
                                       std::move(stop));
  if (st.ok()) co_return true;
  failure->note(std::move(st).error());
  co_return false;
}

void send_record(const std::shared_ptr<ProgressSink>& sink, SetupProgress p) {
  if (sink && *sink) (*sink)(std::move(p));
}

}  // namespace

lib::Task<std::vector<lib::Status>> download_files(std::vector<DownloadItem> items,
                                                   std::shared_ptr<http::Client> client,
                                                   std::shared_ptr<DownloadProgress> progress) {
  auto temps = std::make_shared<const std::vector<fs::path>>(
      temp_names(items.size(), [&](std::size_t i) { return items[i].path; }));
  auto list = std::make_shared<const std::vector<DownloadItem>>(std::move(items));
  auto job = [list, temps, client, progress](std::size_t i, std::stop_token stop) {
    return fetch_file((*list)[i], (*temps)[i], client, progress, std::move(stop));
  };
  auto done = co_await lib::async::run_bounded<lib::Status>(list->size(), max_downloads_in_flight, std::move(job));
  std::vector<lib::Status> out;
  out.reserve(done.size());
  for (auto& [_, st] : done) out.push_back(std::move(st));
  co_return out;
}

lib::Task<lib::Status> download_all(std::vector<DownloadItem> items, std::shared_ptr<ProgressSink> sink,
                                    std::shared_ptr<http::Client> client, std::string phase) {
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
  co_return co_await download_all(std::make_shared<const VectorList>(std::move(items)), std::move(sink),
                                  std::move(client), std::move(phase));
}

lib::Task<lib::Status> download_all(std::shared_ptr<const ItemList> list, std::shared_ptr<ProgressSink> sink,
                                    std::shared_ptr<http::Client> client, std::string phase) {
  SetupProgress checking;
  checking.phase = phase;
  checking.detail = "Checking files…";
  send_record(sink, std::move(checking));

  // The checks run in at most 64 blocking jobs at a time, each taking a run of consecutive items
  // (one item each for a list of up to 64): a long list costs a few dozen trips to the blocking
  // pool rather than one per file.
  const std::size_t count = list->size();
  const std::size_t per_job = std::max<std::size_t>(1, (count + max_checks_in_flight - 1) / max_checks_in_flight);
  const std::size_t jobs = (count + per_job - 1) / per_job;
  auto check = [list, per_job, count](std::size_t j) -> lib::Task<Checked> {
    const std::size_t begin = j * per_job;
    return check_run(list, begin, std::min(count, begin + per_job));
  };
  auto checked = co_await lib::async::run_bounded<Checked>(jobs, max_checks_in_flight, std::move(check));

  auto progress = std::make_shared<DownloadProgress>();
  progress->phase = phase;
  progress->sink = sink;
  auto kept = std::make_shared<std::vector<std::uint32_t>>();
  {
    std::size_t n = 0;
    for (const auto& [j, c] : checked) n += c.needed.size();
    kept->reserve(n);
  }
  for (auto& [j, c] : checked) {
    kept->insert(kept->end(), c.needed.begin(), c.needed.end());
    progress->total_bytes = saturating_add(progress->total_bytes, c.bytes);
  }
  checked = {};
  progress->total_files = kept->size();

  if (kept->empty()) {
    util::report_progress(*progress, "Done", true);
    co_return lib::Status();
  }
  SetupProgress start;
  start.phase = phase;
  start.total_files = progress->total_files;
  start.total_bytes = progress->total_bytes;
  send_record(sink, std::move(start));

  // A list whose temporary names may meet another item's gets them worked out against every
  // target of the run, as a table; otherwise each is made with its item.
  std::shared_ptr<const std::vector<fs::path>> temps;
  if (!list->plain_temp_names())
    temps = std::make_shared<const std::vector<fs::path>>(
        temp_names(kept->size(), [&](std::size_t k) { return list->at((*kept)[k]).path; }));
  auto failure = std::make_shared<FirstFailure>();
  auto job = [list, kept, temps, client, progress, failure](std::size_t k, std::stop_token stop) {
    std::optional<fs::path> temp;
    if (temps) temp = (*temps)[k];
    return fetch_listed(list, (*kept)[k], std::move(temp), client, progress, failure, std::move(stop));
  };
  (void)co_await lib::async::run_bounded<bool>(kept->size(), max_downloads_in_flight, std::move(job));
  if (failure->error) co_return lib::fail(std::move(*failure->error));
  util::report_progress(*progress, "Done", true);
  co_return lib::Status();
}

}  // namespace downloader
