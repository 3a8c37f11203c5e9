// Commands whose subsystem is not part of this build yet. Each answers a state error; the list
// shrinks as subsystems land (a subsystem defines cmd::<name> in its own module instead).
#include "lib/command_bodies.hpp"
#include "lib/unavailable.hpp"

namespace cmd {

lib::Task<lib::CommandResult> play(lib::CommandContext) { co_return lib::unavailable("play"); }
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
lib::Task<lib::CommandResult> fps_doctor_run(lib::CommandContext) { co_return lib::unavailable("fps_doctor_run"); }
lib::Task<lib::CommandResult> bench_ab_options(lib::CommandContext) { co_return lib::unavailable("bench_ab_options"); }
lib::Task<lib::CommandResult> bench_ab_run(lib::CommandContext) { co_return lib::unavailable("bench_ab_run"); }
lib::Task<lib::CommandResult> bench_ab_history(lib::CommandContext) { co_return lib::unavailable("bench_ab_history"); }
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
