/*
 * Hands out permits from a State that the semaphore and its permits share, so a permit can still
 * be given back after the semaphore has gone. A freed permit goes to the front waiter, and only
 * without waiters does it raise the free count.
 */
#include "core/async/semaphore.hpp"

namespace lib::async {

Semaphore::Semaphore(std::size_t permits) : state_(std::make_shared<State>()) { state_->free = permits; }

void Semaphore::Permit::release() {
  if (!state_) return;
  auto s = std::move(state_);
  state_.reset();
  give_back(s);
}

void Semaphore::give_back(const std::shared_ptr<State>& s) {
  // Lives outside the lock's scope: setting the completion can destroy the permit, which enters
  // give_back again and takes the same mutex.
  std::shared_ptr<Completion<Permit>> next;
  {
    std::lock_guard lock(s->m);
    if (s->waiters.empty()) {
      ++s->free;
      return;
    }
    next = std::move(s->waiters.front());
    s->waiters.pop_front();
  }
  // Handed over directly: the count stays taken. Should the waiter be gone, the completion drops
  // the permit with it and that gives it back again.
  next->set(Permit(s));
}

Task<Semaphore::Permit> Semaphore::acquire() {
  if (auto now = try_acquire()) co_return std::move(*now);
  auto waiter = Completion<Permit>::create(co_await asio::this_coro::executor);
  {
    std::lock_guard lock(state_->m);
    // Checked again because a permit freed since try_acquire failed found no waiter and only
    // raised the count; queuing regardless could wait forever.
    if (state_->free > 0 && state_->waiters.empty()) {
      --state_->free;
      co_return Permit(state_);
    }
    state_->waiters.push_back(waiter);
  }
  co_return co_await waiter->wait();
}

std::optional<Semaphore::Permit> Semaphore::try_acquire() {
  std::lock_guard lock(state_->m);
  if (state_->free == 0 || !state_->waiters.empty()) return std::nullopt;
  --state_->free;
  return Permit(state_);
}

std::size_t Semaphore::available() const {
  std::lock_guard lock(state_->m);
  return state_->free;
}

std::size_t Semaphore::waiting() const {
  std::lock_guard lock(state_->m);
  return state_->waiters.size();
}

}  // namespace lib::async
