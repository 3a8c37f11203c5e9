// The mod list commands: the drop's pins and its conflicts: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace mod_commands {

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> get_mod_pins(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_mod_conflicts(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace mod_commands
