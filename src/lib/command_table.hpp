// The command table and the dispatcher that the shell's command handler calls.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "lib/command.hpp"

namespace lib {

// one_of: a string that must be one of the row's allowed values.
enum class ArgType { string, opt_string, boolean, u32, opt_u32, strings, opt_json, record, one_of };

// A record argument's reader: nothing when it accepts the value, else the reader's reason.
using RecordCheck = std::optional<std::string> (*)(const util::json::Value&);

struct ArgDef {
  const char* key;
  ArgType type;
  RecordCheck check = nullptr;           // record: the owning subsystem's reader
  std::vector<const char*> allowed = {};  // one_of: the accepted strings, in the order messages list them
};

// A body that runs as a task on the runtime; the page's promise settles when it ends.
struct TaskBody {
  CommandBody run;
};
// A body answered at once on the caller's thread, for quick commands that must not wait behind
// queued tasks.
struct InlineBody {
  CommandResult (*run)(CommandContext);
};

struct CommandRow {
  const char* name;
  std::vector<ArgDef> args = {};
  std::variant<TaskBody, InlineBody> body;
};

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
