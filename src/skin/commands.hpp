// The skin commands' bodies and their rows in the command table, with the readers the cape
// commands share (a dropped PNG file read by path).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "commands/dropped_files.hpp"
#include "http/client.hpp"
#include "skin/library.hpp"

namespace skin {

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> get_skin(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skins_list(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_current(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_apply(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_reset(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_import(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_import_file(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_remove(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_set_variant(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skins_sync_account(lib::CommandContext ctx);
}  // namespace cmd

// The state's shared client, or one of the call's own when the state has none.
std::shared_ptr<http::Client> client_for(const lib::CommandContext& ctx);

// Reads a file by path only when it is an absolute ".png" path the player dropped in this run,
// and only after a stat shows it a regular file of at most `cap` bytes (else `too_big`, unread).
// Other failures: "Couldn't read that file." after a diagnostic line with `tag`.
lib::Result<std::string> read_dropped_png(const lib::DroppedFiles& dropped, const std::string& path,
                                          std::uint64_t cap, std::string_view too_big, std::string_view tag);

lib::Result<LibrarySkin> import_text(const std::string& name, const std::string& text, const std::string& variant);
lib::Result<LibrarySkin> import_file(const lib::DroppedFiles& dropped, const std::string& path,
                                     const std::string& variant);

}  // namespace skin
