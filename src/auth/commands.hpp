// The account commands: sign-in, the account list and switch, sign-out: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace auth {

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> sign_in(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_accounts(lib::CommandContext ctx);
lib::Task<lib::CommandResult> switch_account(lib::CommandContext ctx);
lib::Task<lib::CommandResult> sign_out(lib::CommandContext ctx);
lib::CommandResult cancel_sign_in(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace auth
