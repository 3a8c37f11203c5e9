// Commands whose subsystem is not part of this build yet. Each answers a state error; the list
// shrinks as subsystems land (a subsystem defines cmd::<name> in its own module instead).
#include "commands/command_bodies.hpp"
#include "commands/records.hpp"
#include "commands/unavailable.hpp"

namespace cmd {

lib::Task<lib::CommandResult> get_skin(lib::CommandContext) { co_return lib::unavailable("get_skin"); }
lib::Task<lib::CommandResult> skins_list(lib::CommandContext) { co_return lib::unavailable("skins_list"); }
lib::Task<lib::CommandResult> skin_current(lib::CommandContext) { co_return lib::unavailable("skin_current"); }
lib::Task<lib::CommandResult> skin_apply(lib::CommandContext) { co_return lib::unavailable("skin_apply"); }
lib::Task<lib::CommandResult> skin_reset(lib::CommandContext) { co_return lib::unavailable("skin_reset"); }
lib::Task<lib::CommandResult> skin_import(lib::CommandContext) { co_return lib::unavailable("skin_import"); }
lib::Task<lib::CommandResult> skin_import_file(lib::CommandContext) { co_return lib::unavailable("skin_import_file"); }
lib::Task<lib::CommandResult> skin_remove(lib::CommandContext) { co_return lib::unavailable("skin_remove"); }
lib::Task<lib::CommandResult> skin_set_variant(lib::CommandContext) { co_return lib::unavailable("skin_set_variant"); }
lib::Task<lib::CommandResult> skins_sync_account(lib::CommandContext) { co_return lib::unavailable("skins_sync_account"); }
lib::Task<lib::CommandResult> cape_upload(lib::CommandContext) { co_return lib::unavailable("cape_upload"); }
lib::Task<lib::CommandResult> cape_import_file(lib::CommandContext) { co_return lib::unavailable("cape_import_file"); }
lib::Task<lib::CommandResult> cape_remove(lib::CommandContext) { co_return lib::unavailable("cape_remove"); }
lib::Task<lib::CommandResult> cape_status(lib::CommandContext) { co_return lib::unavailable("cape_status"); }
lib::Task<lib::CommandResult> cape_share(lib::CommandContext) { co_return lib::unavailable("cape_share"); }
lib::Task<lib::CommandResult> cape_gallery(lib::CommandContext) { co_return lib::unavailable("cape_gallery"); }
lib::Task<lib::CommandResult> cape_gallery_image(lib::CommandContext) { co_return lib::unavailable("cape_gallery_image"); }
lib::Task<lib::CommandResult> cape_adopt(lib::CommandContext) { co_return lib::unavailable("cape_adopt"); }
lib::Task<lib::CommandResult> cape_save_png(lib::CommandContext) { co_return lib::unavailable("cape_save_png"); }
lib::Task<lib::CommandResult> cape_reveal_png(lib::CommandContext) { co_return lib::unavailable("cape_reveal_png"); }
lib::Task<lib::CommandResult> scan_import(lib::CommandContext) { co_return lib::unavailable("scan_import"); }
lib::Task<lib::CommandResult> import_settings(lib::CommandContext) { co_return lib::unavailable("import_settings"); }
lib::Task<lib::CommandResult> import_client_layout(lib::CommandContext) { co_return lib::unavailable("import_client_layout"); }
lib::Task<lib::CommandResult> screenshots_list(lib::CommandContext) { co_return lib::unavailable("screenshots_list"); }
lib::Task<lib::CommandResult> screenshot_thumb(lib::CommandContext) { co_return lib::unavailable("screenshot_thumb"); }
lib::Task<lib::CommandResult> screenshot_read(lib::CommandContext) { co_return lib::unavailable("screenshot_read"); }
lib::Task<lib::CommandResult> screenshot_delete(lib::CommandContext) { co_return lib::unavailable("screenshot_delete"); }
lib::Task<lib::CommandResult> screenshot_save_edit(lib::CommandContext) { co_return lib::unavailable("screenshot_save_edit"); }
lib::Task<lib::CommandResult> screenshot_reveal(lib::CommandContext) { co_return lib::unavailable("screenshot_reveal"); }
lib::Task<lib::CommandResult> screenshot_copy(lib::CommandContext) { co_return lib::unavailable("screenshot_copy"); }
lib::Task<lib::CommandResult> check_update(lib::CommandContext) { co_return lib::unavailable("check_update"); }
lib::Task<lib::CommandResult> install_update(lib::CommandContext) { co_return lib::unavailable("install_update"); }

}  // namespace cmd

namespace lib {

// The rows of this module's commands in the command table.
std::vector<CommandRow> unavailable_command_rows() {
  return {
      {.name = "get_skin", .args = {{.key = "id", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::get_skin}},
      {.name = "skins_list", .body = TaskBody{&cmd::skins_list}},
      {.name = "skin_current", .body = TaskBody{&cmd::skin_current}},
      {.name = "skin_apply", .args = {{.key = "file", .type = ArgType::string}, {.key = "variant", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::skin_apply}},
      {.name = "skin_reset", .body = TaskBody{&cmd::skin_reset}},
      {.name = "skin_import", .args = {{.key = "name", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}, {.key = "variant", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_import}},
      {.name = "skin_import_file", .args = {{.key = "path", .type = ArgType::string}, {.key = "variant", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_import_file}},
      {.name = "skin_remove", .args = {{.key = "file", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_remove}},
      {.name = "skin_set_variant", .args = {{.key = "file", .type = ArgType::string}, {.key = "variant", .type = ArgType::string}}, .body = TaskBody{&cmd::skin_set_variant}},
      {.name = "skins_sync_account", .body = TaskBody{&cmd::skins_sync_account}},
      {.name = "cape_upload", .args = {{.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_upload}},
      {.name = "cape_import_file", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_import_file}},
      {.name = "cape_remove", .body = TaskBody{&cmd::cape_remove}},
      {.name = "cape_status", .body = TaskBody{&cmd::cape_status}},
      {.name = "cape_share", .args = {{.key = "public", .type = ArgType::boolean}}, .body = TaskBody{&cmd::cape_share}},
      {.name = "cape_gallery", .args = {{.key = "offset", .type = ArgType::u32}, {.key = "limit", .type = ArgType::u32}}, .body = TaskBody{&cmd::cape_gallery}},
      {.name = "cape_gallery_image", .args = {{.key = "uuid", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_gallery_image}},
      {.name = "cape_adopt", .args = {{.key = "uuid", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_adopt}},
      {.name = "cape_save_png", .args = {{.key = "name", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_save_png}},
      {.name = "cape_reveal_png", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::cape_reveal_png}},
      {.name = "scan_import", .body = TaskBody{&cmd::scan_import}},
      {.name = "import_settings", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "options", .type = ArgType::boolean}, {.key = "servers", .type = ArgType::boolean}, {.key = "packs", .type = ArgType::boolean}, {.key = "worlds", .type = ArgType::boolean}}, .body = TaskBody{&cmd::import_settings}},
      {.name = "import_client_layout", .args = {{.key = "client", .type = ArgType::one_of, .allowed = {"lunar", "labymod"}}, {.key = "dropId", .type = ArgType::opt_string}, {.key = "overwrite", .type = ArgType::boolean}}, .body = TaskBody{&cmd::import_client_layout}},
      {.name = "screenshots_list", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::screenshots_list}},
      {.name = "screenshot_thumb", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_thumb}},
      {.name = "screenshot_read", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_read}},
      {.name = "screenshot_delete", .args = {{.key = "paths", .type = ArgType::strings}}, .body = TaskBody{&cmd::screenshot_delete}},
      {.name = "screenshot_save_edit", .args = {{.key = "path", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_save_edit}},
      {.name = "screenshot_reveal", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_reveal}},
      {.name = "screenshot_copy", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_copy}},
      {.name = "check_update", .body = TaskBody{&cmd::check_update}},
      {.name = "install_update", .body = TaskBody{&cmd::install_update}},
  };
}

}  // namespace lib
