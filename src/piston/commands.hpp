// The game version list command: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace piston {

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> get_versions(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace piston
