// The play command: a drop to a running game for the active account, in a fixed order of steps,
// every failure recorded as "launch.failed" with the stage it reached.
#pragma once
#include <string>
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "core/runtime.hpp"

namespace launch {

// The product's Discord application id (the presence worker's).
inline constexpr const char* kDiscordAppId = "1318263476123947018";
// The environment variable the game reads the store link's token from.
inline constexpr const char* kStoreTokenVariable = "OSTREL_LAUNCHER_TOKEN";

lib::Task<lib::CommandResult> play(lib::CommandContext ctx);
// This module's rows of the command table.
std::vector<lib::CommandRow> command_rows();

}  // namespace launch
