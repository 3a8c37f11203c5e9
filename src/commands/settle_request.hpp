// How a module below the settle asks for a settle run (after a mod change): the settle module
// installs the function at start-up; a state that never installed one ignores the request.
#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "commands/app_state.hpp"

namespace lib {

class SettleRequest {
 public:
  using Fn = std::function<void(AppState&, std::string reason, std::chrono::nanoseconds delay)>;
  void install(Fn fn) {
    std::lock_guard lock(m_);
    fn_ = std::move(fn);
  }
  Fn get() const {
    std::lock_guard lock(m_);
    return fn_;
  }

 private:
  mutable std::mutex m_;
  Fn fn_;
};

// Schedules a settle run `delay` from now through the installed function, if any.
inline void request_settle(AppState& state, std::string reason, std::chrono::nanoseconds delay) {
  if (auto fn = state.subsystem<SettleRequest>().get()) fn(state, std::move(reason), delay);
}

}  // namespace lib
