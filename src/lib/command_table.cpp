// The commands of the web UI: name, arguments in reading order, and the body: a task on the
// runtime, or an inline function answered on the caller's thread.
#include "lib/command_table.hpp"

#include "lib/command_bodies.hpp"
#include "lib/records.hpp"

namespace lib {

const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = {
      {.name = "play", .args = {{.key = "dropId", .type = ArgType::string}}, .body = TaskBody{&cmd::play}},
      {.name = "stop_game", .args = {{.key = "dropId", .type = ArgType::string}}, .body = InlineBody{&cmd::stop_game}},
      {.name = "sign_in", .body = TaskBody{&cmd::sign_in}},
      {.name = "sign_out", .args = {{.key = "id", .type = ArgType::string}}, .body = TaskBody{&cmd::sign_out}},
      {.name = "switch_account", .args = {{.key = "id", .type = ArgType::string}}, .body = TaskBody{&cmd::switch_account}},
      {.name = "get_accounts", .body = TaskBody{&cmd::get_accounts}},
      {.name = "get_settings", .body = TaskBody{&cmd::get_settings}},
      {.name = "set_settings", .args = {{.key = "newSettings", .type = ArgType::record, .check = &check_record_settings}}, .body = TaskBody{&cmd::set_settings}},
      {.name = "get_versions", .body = TaskBody{&cmd::get_versions}},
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
      {.name = "get_mod_pins", .args = {{.key = "dropId", .type = ArgType::string}}, .body = TaskBody{&cmd::get_mod_pins}},
      {.name = "get_mod_conflicts", .args = {{.key = "dropId", .type = ArgType::string}}, .body = TaskBody{&cmd::get_mod_conflicts}},
      {.name = "search_modrinth", .args = {{.key = "dropId", .type = ArgType::string}, {.key = "query", .type = ArgType::string}, {.key = "offset", .type = ArgType::u32}, {.key = "sort", .type = ArgType::string}, {.key = "category", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::search_modrinth}},
      {.name = "add_extra_mod", .args = {{.key = "dropId", .type = ArgType::string}, {.key = "hit", .type = ArgType::record, .check = &check_record_search_hit}}, .body = TaskBody{&cmd::add_extra_mod}},
      {.name = "remove_mod", .args = {{.key = "slug", .type = ArgType::string}}, .body = TaskBody{&cmd::remove_mod}},
      {.name = "scan_import", .body = TaskBody{&cmd::scan_import}},
      {.name = "import_settings", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "options", .type = ArgType::boolean}, {.key = "servers", .type = ArgType::boolean}, {.key = "packs", .type = ArgType::boolean}, {.key = "worlds", .type = ArgType::boolean}}, .body = TaskBody{&cmd::import_settings}},
      {.name = "import_client_layout", .args = {{.key = "client", .type = ArgType::one_of, .allowed = {"lunar", "labymod"}}, {.key = "dropId", .type = ArgType::opt_string}, {.key = "overwrite", .type = ArgType::boolean}}, .body = TaskBody{&cmd::import_client_layout}},
      {.name = "fps_doctor_run", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::fps_doctor_run}},
      {.name = "bench_ab_options", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::bench_ab_options}},
      {.name = "bench_ab_run", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "configA", .type = ArgType::record, .check = &check_record_bench_config}, {.key = "configB", .type = ArgType::record, .check = &check_record_bench_config}, {.key = "measureSecs", .type = ArgType::opt_u32}}, .body = TaskBody{&cmd::bench_ab_run}},
      {.name = "bench_ab_history", .body = TaskBody{&cmd::bench_ab_history}},
      {.name = "screenshots_list", .args = {{.key = "dropId", .type = ArgType::opt_string}}, .body = TaskBody{&cmd::screenshots_list}},
      {.name = "screenshot_thumb", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_thumb}},
      {.name = "screenshot_read", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_read}},
      {.name = "screenshot_delete", .args = {{.key = "paths", .type = ArgType::strings}}, .body = TaskBody{&cmd::screenshot_delete}},
      {.name = "screenshot_save_edit", .args = {{.key = "path", .type = ArgType::string}, {.key = "pngBase64", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_save_edit}},
      {.name = "screenshot_reveal", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_reveal}},
      {.name = "screenshot_copy", .args = {{.key = "path", .type = ArgType::string}}, .body = TaskBody{&cmd::screenshot_copy}},
      {.name = "check_update", .body = TaskBody{&cmd::check_update}},
      {.name = "install_update", .body = TaskBody{&cmd::install_update}},
      {.name = "analytics_track", .args = {{.key = "name", .type = ArgType::string}, {.key = "props", .type = ArgType::opt_json}}, .body = InlineBody{&cmd::analytics_track}},
      {.name = "analytics_context", .args = {{.key = "loc", .type = ArgType::opt_string}, {.key = "tz", .type = ArgType::opt_string}, {.key = "account", .type = ArgType::opt_string}}, .body = InlineBody{&cmd::analytics_context}},
  };
  return table;
}

}  // namespace lib
