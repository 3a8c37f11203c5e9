// Calls one command through the shell's handler and waits for its answer (tests that link
// ostrel_lib).
#pragma once
#include <future>
#include <memory>
#include <string>

#include "commands/app_state.hpp"
#include "lib/command_table.hpp"

namespace fakes {

inline lib::Outcome invoke(lib::AppState& state, const std::string& name, const std::string& args = "{}") {
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  auto f = p->get_future();
  lib::Call c;
  c.name = name;
  c.args_json = args;
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(state, std::move(c));
  return f.get();
}

}  // namespace fakes
