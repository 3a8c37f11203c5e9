// The command table and the dispatcher that the shell's command handler calls.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "lib/command.hpp"

namespace lib {

enum class ArgType { string, opt_string, boolean, u32, opt_u32, strings, opt_json, record, lunar_labymod };

// A record argument's reader: nothing when it accepts the value, else the reader's reason.
using RecordCheck = std::optional<std::string> (*)(const util::json::Value&);

struct ArgDef {
  const char* key;
  ArgType type;
  RecordCheck check;
};

struct CommandRow {
  const char* name;
  std::vector<ArgDef> args;
  bool needs_state;
  bool inline_on_caller;
  CommandBody body;  // nullptr for the inline commands
};

const std::vector<CommandRow>& command_table();

// Matches the name exactly; false (call dropped unanswered) for an unknown name, which the shell
// then refuses with "Command {} not found". Task commands return at once.
bool dispatch_invoke(Call call);
// The shell's command handler: forwards to dispatch_invoke and answers unknown names itself.
void invoke_handler(Call call);

// Reads the arguments of `row` from the call, in table order; the first refusal's text on failure.
struct ReadArgs {
  std::optional<Args> args;
  std::string refusal;
};
ReadArgs read_args(const CommandRow& row, const Call& call);

}  // namespace lib
