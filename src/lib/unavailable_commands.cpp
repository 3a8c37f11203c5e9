// Commands whose subsystem is not part of this build yet. Each answers a state error; the list
// shrinks as subsystems land (a subsystem defines cmd::<name> in its own module instead).
#include "commands/command_bodies.hpp"
#include "commands/records.hpp"
#include "commands/unavailable.hpp"

namespace cmd {


}  // namespace cmd

namespace lib {

// The rows of this module's commands in the command table.
std::vector<CommandRow> unavailable_command_rows() {
  return {
  };
}

}  // namespace lib
