// Events from the back end to every page: the window's web view and headless bridge clients.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace lib {

using EventListener = std::function<void(const std::string& name, const util::json::Json& payload)>;

// The listeners of one AppState.
class Events {
 public:
  // Sends a named event ("setup://progress") to every listener. Never blocks on a slow listener
  // beyond its own callback; a failing listener is skipped.
  void emit(std::string_view name, const util::json::Json& payload);
  // Adds a listener; returns an id for remove_listener.
  std::uint64_t add_listener(EventListener listener);
  void remove_listener(std::uint64_t id);

 private:
  std::mutex m_;
  std::map<std::uint64_t, EventListener> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace lib
