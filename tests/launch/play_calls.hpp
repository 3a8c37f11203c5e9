// Shared by the Play test programs: the program's one state (with the application-wide client,
// made once the fake server is up) and a command called as the page calls it.
#pragma once
#include <memory>
#include <string>

#include "commands/app_state.hpp"
#include "http/client.hpp"
#include "support/call.hpp"

namespace launch_test {

inline lib::AppState& play_state() {
  static lib::AppState* s = new lib::AppState(std::make_shared<lib::PresenceChannel>(), http::build_client());
  return *s;
}

inline lib::Outcome call(const std::string& name, const std::string& args) {
  return support::call(play_state(), name, args);
}

}  // namespace launch_test
