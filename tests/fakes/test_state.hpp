// The AppState of a test program: its runtime, running games, listeners and subsystem state,
// built on first use and never destroyed (tests only): transfer threads may still finish a
// request while the program exits, and must not find the runtime gone.
#pragma once
#include <memory>

#include "commands/app_state.hpp"

namespace fakes {

inline lib::AppState& test_state() {
  static lib::AppState* state = new lib::AppState(std::make_shared<lib::PresenceChannel>(), nullptr);
  return *state;
}

}  // namespace fakes
