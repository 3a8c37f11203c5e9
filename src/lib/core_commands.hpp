// The commands the command layer answers itself, and the stand-ins of commands not built yet.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace lib {

std::vector<CommandRow> core_command_rows();
std::vector<CommandRow> unavailable_command_rows();

namespace cmd {
CommandResult stop_game(CommandContext ctx);
CommandResult analytics_track(CommandContext ctx);
CommandResult analytics_context(CommandContext ctx);
}  // namespace cmd

}  // namespace lib
