// What a settings change must tell subsystems outside this module. Higher modules register
// their observers on the application state at start-up.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace settings {

// Observers of a saved settings record (the cosmetics files of every game folder follow it),
// run in order of registration on the saving thread after each successful save. Blocking.
class SavedObservers {
 public:
  using Fn = std::function<void(const Settings& saved)>;
  void add(Fn fn) {
    std::lock_guard lock(m_);
    observers_.push_back(std::move(fn));
  }
  void notify(const Settings& saved) const {
    std::vector<Fn> copy;
    {
      std::lock_guard lock(m_);
      copy = observers_;
    }
    for (const Fn& fn : copy) fn(saved);
  }

 private:
  mutable std::mutex m_;
  std::vector<Fn> observers_;
};

// Applies a decided usage-statistics answer at once: under the analytics lock, when the mode
// differs, set it (true: on, create the install id, move the buffered events to the queue file;
// false: off, drop the buffer, delete "analytics-id" and "analytics-queue.jsonl"); then, for
// true, start one detached upload with the state's HTTP client.
void apply_usage_consent(bool consent, lib::AppState& state);

}  // namespace settings
