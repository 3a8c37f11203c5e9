#include "auth/async_lock.hpp"

namespace auth {

lib::Task<AsyncLock::Guard> AsyncLock::lock() {
  auto waiter = lib::Completion<bool>::create(co_await asio::this_coro::executor);
  {
    std::lock_guard lock(m_);
    if (!held_) {
      held_ = true;
      waiter.reset();
    } else {
      waiters_.push_back(waiter);
    }
  }
  // The unlocking side hands the lock over directly, so held_ stays set for us.
  if (waiter) co_await waiter->wait();
  co_return Guard(this);
}

void AsyncLock::unlock() {
  std::shared_ptr<lib::Completion<bool>> next;
  {
    std::lock_guard lock(m_);
    if (waiters_.empty()) {
      held_ = false;
      return;
    }
    next = std::move(waiters_.front());
    waiters_.pop_front();
  }
  next->set(true);
}

bool AsyncLock::held() const {
  std::lock_guard lock(m_);
  return held_;
}

}  // namespace auth
