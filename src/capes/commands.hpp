// The cape commands: their bodies and their rows of the command table.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace capes {

// The handlers in cmd share one signature, so a row can refer to each of them in the same way.
std::vector<lib::CommandRow> command_rows();

namespace cmd {
// The context comes by value in all of these: a coroutine keeps a by-value parameter in its own
// frame, where a reference could dangle once the caller moves on.
lib::Task<lib::CommandResult> cape_upload(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_import_file(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_status(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_share(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_remove(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_gallery(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_gallery_image(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_adopt(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_save_png(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_reveal_png(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace capes
