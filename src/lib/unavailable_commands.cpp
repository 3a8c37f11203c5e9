// Commands whose subsystem is not part of this build yet. Each answers a state error; the list
// shrinks as subsystems land (a subsystem defines its command in its own module instead).
#include "lib/core_commands.hpp"
#include "commands/unavailable.hpp"

namespace lib {

// The rows of this module's commands in the command table.
std::vector<CommandRow> unavailable_command_rows() {
  return {
  };
}

}  // namespace lib
