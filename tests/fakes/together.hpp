// Holding a fake's answers until enough requests are being answered together, so a test about
// requests in flight at once sees the overlap it asserts instead of hoping the scheduler makes
// it. Handlers run on the server's connection threads and may wait there.
//
//   auto together = std::make_shared<fakes::Together>(2);
//   fake.route(host, path, [together](const fakes::LoggedRequest&) {
//     together->arrive_and_wait();
//     return fakes::Reply::ok("body");
//   });
//   ... run the product code ...
//   EXPECT_TRUE(together->met()) << "two requests were never in flight together";
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "support/wait.hpp"

namespace fakes {

class Together {
 public:
  explicit Together(int count, std::chrono::steady_clock::duration ceiling = support::kEventCeiling)
      : count_(count), ceiling_(ceiling) {}

  // Counts this request and returns once `count` requests have arrived (this one included), or
  // when the ceiling passed first. Requests after the first `count` pass at once.
  void arrive_and_wait() {
    std::unique_lock lock(m_);
    ++arrived_;
    cv_.notify_all();
    cv_.wait_for(lock, ceiling_, [&] { return arrived_ >= count_; });
  }

  // Whether `count` requests ever arrived.
  bool met() const {
    std::lock_guard lock(m_);
    return arrived_ >= count_;
  }

 private:
  const int count_;
  const std::chrono::steady_clock::duration ceiling_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  int arrived_ = 0;
};

}  // namespace fakes
