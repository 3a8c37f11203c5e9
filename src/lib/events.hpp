// Events from the back end to every page: the window's web view and headless bridge clients.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace lib {

using EventListener = std::function<void(const std::string& name, const util::json::Json& payload)>;

// Sends a named event ("setup://progress") to every listener. Never blocks on a slow listener
// beyond its own callback; a failing listener is skipped.
void emit_event(std::string_view name, const util::json::Json& payload);
// Adds a listener; returns an id for remove_event_listener.
std::uint64_t add_event_listener(EventListener listener);
void remove_event_listener(std::uint64_t id);

}  // namespace lib
