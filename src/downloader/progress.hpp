// Progress of a download run: the records a caller's sink receives and the shared counters.
#pragma once
#include <optional>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "util/json.hpp"

namespace downloader {

// One progress record of a setup step; a sink receives it by value.
struct SetupProgress {
  std::string phase;
  std::string detail;
  std::uint64_t done_files = 0;
  std::uint64_t total_files = 0;
  std::uint64_t done_bytes = 0;
  std::uint64_t total_bytes = 0;
};

// {"phase", "done_files", "total_files", "done_bytes", "total_bytes", "detail"}, in that order.
util::json::Json to_json(const SetupProgress& p);

// The caller's progress callback; called from any thread, possibly at the same time.
using ProgressSink = std::function<void(SetupProgress)>;

// The progress state shared by every download of one call.
struct DownloadProgress {
  std::string phase;
  std::shared_ptr<ProgressSink> sink;
  std::uint64_t total_files = 0;
  std::uint64_t total_bytes = 0;
  std::atomic<std::uint64_t> done_files{0};
  std::atomic<std::uint64_t> done_bytes{0};
  std::atomic<std::uint64_t> last_reported_bytes{0};
};

}  // namespace downloader

namespace util {
// Sends the sink one record built from the counters, unless `force` is false and done_files is
// not a multiple of 10.
// `done_now`, when given, is the file count the caller's own finished file made (reports are due
// at every tenth); otherwise the current count is used.
void report_progress(const downloader::DownloadProgress& progress, std::string detail, bool force,
                     std::optional<std::uint64_t> done_now = std::nullopt);
}  // namespace util
