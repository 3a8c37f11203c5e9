// The settings commands: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "util/json.hpp"

namespace settings {

std::vector<lib::CommandRow> command_rows();

// The reader of set_settings' newSettings argument: the page's settings, read once.
lib::RecordRead read_record_settings(const util::json::Value& v);

namespace cmd {
lib::Task<lib::CommandResult> get_settings(lib::CommandContext ctx);
lib::Task<lib::CommandResult> set_settings(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace settings
