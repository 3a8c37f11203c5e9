// The command table and the dispatcher that the shell's command handler calls.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace lib {

// The commands of every subsystem, gathered once. Names are unique.
const std::vector<CommandRow>& command_table();

// Matches the name exactly; false (call dropped unanswered) for an unknown name, which the shell
// then refuses with "Command {} not found". Task commands return at once.
bool dispatch_invoke(AppState& state, Call call);
// The shell's command handler: forwards to dispatch_invoke and answers unknown names itself.
void invoke_handler(AppState& state, Call call);

// Reads the arguments of `row` from the call, in table order; the first refusal's text on failure.
struct ReadArgs {
  std::optional<Args> args;
  std::string refusal;
};
ReadArgs read_args(const CommandRow& row, const Call& call);

}  // namespace lib
