// A mutex for coroutines: waiting suspends the task instead of blocking its thread. Waiters get
// the lock in the order they asked for it.
//
//   auto guard = co_await lock.lock();   // released when guard goes
#pragma once
#include <deque>
#include <memory>
#include <mutex>

#include "lib/completion.hpp"
#include "lib/runtime.hpp"

namespace auth {

class AsyncLock {
 public:
  class Guard {
   public:
    Guard() = default;
    explicit Guard(AsyncLock* lock) : lock_(lock) {}
    Guard(Guard&& o) noexcept : lock_(o.lock_) { o.lock_ = nullptr; }
    Guard& operator=(Guard&& o) noexcept {
      if (this != &o) {
        release();
        lock_ = o.lock_;
        o.lock_ = nullptr;
      }
      return *this;
    }
    ~Guard() { release(); }
    void release() {
      if (lock_) lock_->unlock();
      lock_ = nullptr;
    }
    bool owns() const { return lock_ != nullptr; }

   private:
    AsyncLock* lock_ = nullptr;
  };

  lib::Task<Guard> lock();
  // True when someone holds it (for tests and diagnostics).
  bool held() const;

 private:
  void unlock();
  mutable std::mutex m_;
  bool held_ = false;
  std::deque<std::shared_ptr<lib::Completion<bool>>> waiters_;
};

}  // namespace auth
