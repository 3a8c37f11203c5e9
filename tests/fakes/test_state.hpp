// The AppState of a test program: its runtime, running games, listeners and subsystem state,
// built on first use and kept until the program ends (tests only).
#pragma once
#include <memory>

#include "lib/app_state.hpp"

namespace fakes {

inline lib::AppState& test_state() {
  static lib::AppState state(std::make_shared<lib::PresenceChannel>(), nullptr);
  return state;
}

}  // namespace fakes
