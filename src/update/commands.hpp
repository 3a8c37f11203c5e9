// check_update and install_update: their bodies, what they run, and their rows of the command table.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "commands/app_state.hpp"
#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "update/updater.hpp"

namespace update {

// {"version", "notes"} of a newer release, or null.
lib::Task<lib::CommandResult> check_body(std::shared_ptr<http::Client> client, UpdaterConfig config);

// Called once the new executable is in place; returns only when the restart failed.
using Restart = std::function<lib::CommandError(const std::filesystem::path& executable)>;

// The whole update: refuses while a game runs, checks afresh, records "update.installed",
// downloads with "update://progress" per piece, verifies, replaces `executable`, restarts.
lib::Task<lib::CommandResult> install_body(lib::AppState& state, UpdaterConfig config, std::filesystem::path executable,
                                           Restart restart);

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> check_update(lib::CommandContext ctx);
lib::Task<lib::CommandResult> install_update(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace update
