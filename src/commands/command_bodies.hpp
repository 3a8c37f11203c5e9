// Bodies of the commands that run as tasks. Each subsystem defines its own in its module;
// the ones not built yet are in unavailable_commands.cpp.
#pragma once
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"

namespace cmd {

// Inline bodies.
lib::CommandResult stop_game(lib::CommandContext ctx);
// Inline bodies fit InlineBody::run and return a finished result, so slow work in one holds up the
// caller's thread.
lib::CommandResult analytics_track(lib::CommandContext ctx);
lib::CommandResult analytics_context(lib::CommandContext ctx);

// Task bodies fit CommandBody. The context comes by value, so a task holds its own Args and,
// through them, the parsed document that record views point into. ctx.state is a pointer the
// context does not own, and it is null by default.
lib::Task<lib::CommandResult> sign_in(lib::CommandContext ctx);
lib::Task<lib::CommandResult> sign_out(lib::CommandContext ctx);
lib::Task<lib::CommandResult> switch_account(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_accounts(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_settings(lib::CommandContext ctx);
// A body that writes settings.json must hold AppState::settings_lock from load to save; otherwise
// two overlapping tasks could load the same state and the later save would undo the earlier
// change.
lib::Task<lib::CommandResult> set_settings(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_versions(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_skin(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skins_list(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_current(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_apply(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_reset(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_import(lib::CommandContext ctx);
// A path named by the page must match a DroppedFiles entry exactly. Only the newest 256 are kept,
// so the 257th drop pushes out the first.
lib::Task<lib::CommandResult> skin_import_file(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_remove(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skin_set_variant(lib::CommandContext ctx);
lib::Task<lib::CommandResult> skins_sync_account(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_upload(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_import_file(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_remove(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_status(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_share(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_gallery(lib::CommandContext ctx);
// A body that answers with bytes returns Reply::raw, which makes resolve_with pass on the data and
// its content type instead of dumping JSON.
lib::Task<lib::CommandResult> cape_gallery_image(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_adopt(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_save_png(lib::CommandContext ctx);
lib::Task<lib::CommandResult> cape_reveal_png(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_mod_pins(lib::CommandContext ctx);
lib::Task<lib::CommandResult> get_mod_conflicts(lib::CommandContext ctx);
lib::Task<lib::CommandResult> search_modrinth(lib::CommandContext ctx);
lib::Task<lib::CommandResult> add_extra_mod(lib::CommandContext ctx);
lib::Task<lib::CommandResult> remove_mod(lib::CommandContext ctx);
lib::Task<lib::CommandResult> scan_import(lib::CommandContext ctx);
lib::Task<lib::CommandResult> import_settings(lib::CommandContext ctx);
lib::Task<lib::CommandResult> import_client_layout(lib::CommandContext ctx);
lib::Task<lib::CommandResult> fps_doctor_run(lib::CommandContext ctx);
lib::Task<lib::CommandResult> bench_ab_options(lib::CommandContext ctx);
// AppState::benchmark_running has to be cleared on failure as well as success, since Play and the
// imports wait for it.
lib::Task<lib::CommandResult> bench_ab_run(lib::CommandContext ctx);
lib::Task<lib::CommandResult> bench_ab_history(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshots_list(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_thumb(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_read(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_delete(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_save_edit(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_reveal(lib::CommandContext ctx);
lib::Task<lib::CommandResult> screenshot_copy(lib::CommandContext ctx);
lib::Task<lib::CommandResult> check_update(lib::CommandContext ctx);
lib::Task<lib::CommandResult> install_update(lib::CommandContext ctx);

}  // namespace cmd

// The rows each module adds to the command table.
namespace lib {
// Row names and argument keys are bare char pointers, so they must point to strings that outlive
// the returned rows, such as literals.
std::vector<CommandRow> core_command_rows();
std::vector<CommandRow> unavailable_command_rows();
}  // namespace lib
namespace auth {
// The row lists share one function name across the subsystem namespaces, so calls need the
// namespace. Each row wraps its body in TaskBody or InlineBody, and that choice decides whether it
// runs on the runtime or on the caller's thread.
std::vector<lib::CommandRow> command_rows();
}
namespace settings {
std::vector<lib::CommandRow> command_rows();
}
namespace piston {
std::vector<lib::CommandRow> command_rows();
}
namespace mod_deps {
std::vector<lib::CommandRow> command_rows();
}
namespace modrinth {
std::vector<lib::CommandRow> command_rows();
}
