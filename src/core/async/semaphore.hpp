// A counting semaphore for coroutines, first come first served: a task that waits for a permit
// is suspended instead of blocking its thread, and a freed permit goes straight to the task that
// has waited longest. A permit may be given back from any thread.
//
//   lib::async::Semaphore limit(16);
//   auto permit = co_await limit.acquire();   // given back when `permit` goes
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "core/completion.hpp"
#include "core/task.hpp"

namespace lib::async {

class Semaphore {
  struct State;

 public:
  // One permit; empty (owning nothing) when default-built or moved from.
  class Permit {
   public:
    Permit() = default;
    Permit(Permit&& o) noexcept : state_(std::move(o.state_)) {}
    Permit& operator=(Permit&& o) noexcept {
      if (this != &o) {
        release();
        state_ = std::move(o.state_);
      }
      return *this;
    }
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;
    ~Permit() { release(); }
    void release();
    bool owns() const { return state_ != nullptr; }

   private:
    friend class Semaphore;
    explicit Permit(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
  };

  explicit Semaphore(std::size_t permits);

  // Waits for a permit. A waiter that goes away before its turn gives its permit on unused.
  Task<Permit> acquire();
  // A permit now, or nothing when none is free (or others already wait).
  std::optional<Permit> try_acquire();
  std::size_t available() const;
  // Tasks waiting for a permit right now (for tests and diagnostics).
  std::size_t waiting() const;

 private:
  struct State {
    mutable std::mutex m;
    std::size_t free = 0;
    std::deque<std::shared_ptr<Completion<Permit>>> waiters;
  };
  static void give_back(const std::shared_ptr<State>& s);
  std::shared_ptr<State> state_;
};

// A mutex for coroutines: a semaphore of one permit, so waiters get it in the order they asked.
//
//   auto guard = co_await mutex.lock();   // released when guard goes
class Mutex {
 public:
  using Guard = Semaphore::Permit;
  Mutex() : sem_(1) {}
  Task<Guard> lock() { return sem_.acquire(); }
  std::optional<Guard> try_lock() { return sem_.try_acquire(); }
  // True while someone holds it (for tests and diagnostics).
  bool held() const { return sem_.available() == 0; }
  std::size_t waiting() const { return sem_.waiting(); }

 private:
  Semaphore sem_;
};

}  // namespace lib::async
