/*
 * Keeps a process-wide list of listeners and passes each emitted event to them on the emitting
 * thread, in the order they were added.
 */
#include "lib/events.hpp"

#include <map>
#include <mutex>

namespace lib {

namespace {
std::mutex listeners_lock;
std::map<std::uint64_t, EventListener>& listeners() {
  static std::map<std::uint64_t, EventListener> m;
  return m;
}
std::uint64_t next_id = 1;
}  // namespace

void emit_event(std::string_view name, const util::json::Json& payload) {
  std::vector<EventListener> copy;
  {
    // Callbacks run on a copy outside the lock, so a listener may add or remove listeners without
    // deadlock; one removed meanwhile can still be called.
    std::lock_guard lock(listeners_lock);
    for (auto& [id, l] : listeners()) copy.push_back(l);
  }
  std::string n(name);
  for (auto& l : copy) {
    try {
      l(n, payload);
    } catch (...) {
    }
  }
}

std::uint64_t add_event_listener(EventListener listener) {
  std::lock_guard lock(listeners_lock);
  std::uint64_t id = next_id++;
  listeners()[id] = std::move(listener);
  return id;
}

void remove_event_listener(std::uint64_t id) {
  std::lock_guard lock(listeners_lock);
  listeners().erase(id);
}

}  // namespace lib
