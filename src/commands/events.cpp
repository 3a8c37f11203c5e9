/*
 * Delivers named events to listeners in ascending id order, calling a copy of the list outside the
 * lock so that a callback can add or remove listeners without deadlocking.
 */
#include "commands/events.hpp"

#include <vector>

namespace lib {

void Events::emit(std::string_view name, const util::json::Json& payload) {
  std::vector<EventListener> copy;
  {
    std::lock_guard lock(m_);
    // A listener removed after this copy can still receive this event.
    for (auto& [id, l] : listeners_) copy.push_back(l);
  }
  std::string n(name);
  for (auto& l : copy) {
    try {
      l(n, payload);
    } catch (...) {
    }
  }
}

std::uint64_t Events::add_listener(EventListener listener) {
  std::lock_guard lock(m_);
  std::uint64_t id = next_id_++;
  listeners_[id] = std::move(listener);
  return id;
}

void Events::remove_listener(std::uint64_t id) {
  std::lock_guard lock(m_);
  listeners_.erase(id);
}

}  // namespace lib
