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
  // Decoding holds up to 512 MiB each: about one image job per core at a time.
  lib::async::Semaphore image_jobs{std::max(2u, std::thread::hardware_concurrency())};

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
