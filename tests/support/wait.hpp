// Waiting in a test for the event it needs (a file, a line, an exit, a request), never for a
// fixed time. The ceiling only ends a test whose event never comes: it lies far above what a
// loaded two-core machine needs, so a slow machine makes a test slow, never red.
#pragma once
#include <chrono>
#include <thread>

namespace support {

inline constexpr std::chrono::seconds kEventCeiling{300};

// Polls `done` until it holds; false when the ceiling passed first.
template <class Pred>
bool wait_until(Pred&& done, std::chrono::steady_clock::duration ceiling = kEventCeiling,
                std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  const auto end = std::chrono::steady_clock::now() + ceiling;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return static_cast<bool>(done());
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace support
