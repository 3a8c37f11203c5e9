// Commands called as the page calls them: through the shell's handler, waiting for the one
// answer (for programs that link ostrel_lib).
#pragma once
#include <future>
#include <memory>
#include <string>

#include "commands/app_state.hpp"
#include "lib/command_table.hpp"
#include "test_state.hpp"

namespace support {

// Starts one command; the future holds its answer (answers may come from another thread).
inline std::future<lib::Outcome> start_call(lib::AppState& state, std::string name, std::string args = "{}") {
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  auto f = p->get_future();
  lib::Call c;
  c.name = std::move(name);
  c.args_json = std::move(args);
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(state, std::move(c));
  return f;
}

// Calls one command and waits for its answer.
inline lib::Outcome call(lib::AppState& state, std::string name, std::string args = "{}") {
  return start_call(state, std::move(name), std::move(args)).get();
}
// The same with the program's test state.
inline lib::Outcome call(std::string name, std::string args = "{}") {
  return call(fakes::test_state(), std::move(name), std::move(args));
}

}  // namespace support
