/*
 * Turns progress records into JSON, and builds such records from a run's shared counters for the
 * caller's sink.
 */
#include "downloader/progress.hpp"

namespace downloader {

util::json::Json to_json(const SetupProgress& p) {
  util::json::Json j = util::json::Json::object();
  j["phase"] = p.phase;
  j["done_files"] = p.done_files;
  j["total_files"] = p.total_files;
  j["done_bytes"] = p.done_bytes;
  j["total_bytes"] = p.total_bytes;
  j["detail"] = p.detail;
  return j;
}

}  // namespace downloader

namespace util {

void report_progress(const downloader::DownloadProgress& progress, std::string detail, bool force,
                     std::optional<std::uint64_t> done_now) {
  std::uint64_t done = done_now ? *done_now : progress.done_files.load();
  // 0 passes as well as 10 and 20, while 11 is dropped unless forced.
  if (!force && done % 10 != 0) return;
  if (!progress.sink || !*progress.sink) return;
  downloader::SetupProgress p;
  p.phase = progress.phase;
  p.detail = std::move(detail);
  p.done_files = done;
  p.total_files = progress.total_files;
  // Loaded apart from the file count, so it may include bytes other threads added after that count
  // was made.
  p.done_bytes = progress.done_bytes.load();
  p.total_bytes = progress.total_bytes;
  (*progress.sink)(std::move(p));
}

}  // namespace util
