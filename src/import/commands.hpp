// The import commands: the scan, the settings import and the HUD layouts: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace import {

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> scan_import(lib::CommandContext ctx);
lib::Task<lib::CommandResult> import_settings(lib::CommandContext ctx);
lib::Task<lib::CommandResult> import_client_layout(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace import
