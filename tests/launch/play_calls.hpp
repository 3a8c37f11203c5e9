// Shared by the Play test programs: the program's one state (with the application-wide client,
// made once the fake server is up) and a command called as the page calls it.
#pragma once
#include <future>
#include <memory>
#include <string>

#include "commands/app_state.hpp"
#include "http/client.hpp"
#include "lib/command_table.hpp"

namespace launch_test {

inline lib::AppState& play_state() {
  static lib::AppState* s = new lib::AppState(std::make_shared<lib::PresenceChannel>(), http::build_client());
  return *s;
}

inline lib::Outcome call(const std::string& name, const std::string& args) {
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  auto f = p->get_future();
  lib::Call c;
  c.name = name;
  c.args_json = args;
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(play_state(), std::move(c));
  return f.get();
}

}  // namespace launch_test
