// The screenshot commands: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace screenshots {

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> screenshots_list(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_thumb(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_read(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_delete(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_save_edit(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_reveal(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_copy(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace screenshots
