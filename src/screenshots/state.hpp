// What the screenshot commands keep in AppState: the limit on image jobs running at once and
// the clipboard in use (the desktop's, or a stand-in a test installs).
#pragma once
#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>

#include "core/async/semaphore.hpp"
#include "screenshots/clipboard.hpp"

namespace screenshots {

struct ScreenshotsState {
  // Decoding holds up to 512 MiB each: about one image job per core at a time, and never more than
  // half the blocking pool, since a job waiting for the pixel budget keeps its thread: the other
  // half stays free for every other command's file work however many previews are asked for.
  static constexpr unsigned kBlockingThreads = 8;  // lib::Runtime's blocking pool
  static unsigned image_job_limit() {
    return std::min(std::max(2u, std::thread::hardware_concurrency()), kBlockingThreads / 2);
  }
  lib::async::Semaphore image_jobs{image_job_limit()};

  std::shared_ptr<Clipboard> clipboard() {
    std::lock_guard lock(m_);
    if (!clipboard_) clipboard_ = std::make_shared<DesktopClipboard>();
    return clipboard_;
  }
  void set_clipboard(std::shared_ptr<Clipboard> c) {
    std::lock_guard lock(m_);
    clipboard_ = std::move(c);
  }

 private:
  std::mutex m_;
  std::shared_ptr<Clipboard> clipboard_;
};

}  // namespace screenshots
