// The 52 commands of the web UI: name, arguments in reading order, AppState, where it runs.
#include "lib/command_table.hpp"

#include "lib/command_bodies.hpp"
#include "lib/records.hpp"

namespace lib {

const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = {
      {"play", {{"dropId", ArgType::string, nullptr}}, true, false, &cmd::play},
      {"stop_game", {{"dropId", ArgType::string, nullptr}}, true, true, nullptr},
      {"sign_in", {}, true, false, &cmd::sign_in},
      {"sign_out", {{"id", ArgType::string, nullptr}}, false, false, &cmd::sign_out},
      {"switch_account", {{"id", ArgType::string, nullptr}}, false, false, &cmd::switch_account},
      {"get_accounts", {}, false, false, &cmd::get_accounts},
      {"get_settings", {}, false, false, &cmd::get_settings},
      {"set_settings", {{"newSettings", ArgType::record, &check_record_settings}}, true, false, &cmd::set_settings},
      {"get_versions", {}, true, false, &cmd::get_versions},
      {"get_skin", {{"id", ArgType::opt_string, nullptr}}, true, false, &cmd::get_skin},
      {"skins_list", {}, false, false, &cmd::skins_list},
      {"skin_current", {}, true, false, &cmd::skin_current},
      {"skin_apply", {{"file", ArgType::string, nullptr}, {"variant", ArgType::opt_string, nullptr}}, true, false, &cmd::skin_apply},
      {"skin_reset", {}, true, false, &cmd::skin_reset},
      {"skin_import", {{"name", ArgType::string, nullptr}, {"pngBase64", ArgType::string, nullptr}, {"variant", ArgType::string, nullptr}}, false, false, &cmd::skin_import},
      {"skin_import_file", {{"path", ArgType::string, nullptr}, {"variant", ArgType::string, nullptr}}, false, false, &cmd::skin_import_file},
      {"skin_remove", {{"file", ArgType::string, nullptr}}, false, false, &cmd::skin_remove},
      {"skin_set_variant", {{"file", ArgType::string, nullptr}, {"variant", ArgType::string, nullptr}}, false, false, &cmd::skin_set_variant},
      {"skins_sync_account", {}, true, false, &cmd::skins_sync_account},
      {"cape_upload", {{"pngBase64", ArgType::string, nullptr}}, true, false, &cmd::cape_upload},
      {"cape_import_file", {{"path", ArgType::string, nullptr}}, false, false, &cmd::cape_import_file},
      {"cape_remove", {}, true, false, &cmd::cape_remove},
      {"cape_status", {}, true, false, &cmd::cape_status},
      {"cape_share", {{"public", ArgType::boolean, nullptr}}, true, false, &cmd::cape_share},
      {"cape_gallery", {{"offset", ArgType::u32, nullptr}, {"limit", ArgType::u32, nullptr}}, true, false, &cmd::cape_gallery},
      {"cape_gallery_image", {{"uuid", ArgType::string, nullptr}}, true, false, &cmd::cape_gallery_image},
      {"cape_adopt", {{"uuid", ArgType::string, nullptr}}, true, false, &cmd::cape_adopt},
      {"cape_save_png", {{"name", ArgType::string, nullptr}, {"pngBase64", ArgType::string, nullptr}}, false, false, &cmd::cape_save_png},
      {"cape_reveal_png", {{"path", ArgType::string, nullptr}}, false, false, &cmd::cape_reveal_png},
      {"get_mod_pins", {{"dropId", ArgType::string, nullptr}}, false, false, &cmd::get_mod_pins},
      {"get_mod_conflicts", {{"dropId", ArgType::string, nullptr}}, false, false, &cmd::get_mod_conflicts},
      {"search_modrinth", {{"dropId", ArgType::string, nullptr}, {"query", ArgType::string, nullptr}, {"offset", ArgType::u32, nullptr}, {"sort", ArgType::string, nullptr}, {"category", ArgType::opt_string, nullptr}}, true, false, &cmd::search_modrinth},
      {"add_extra_mod", {{"dropId", ArgType::string, nullptr}, {"hit", ArgType::record, &check_record_search_hit}}, true, false, &cmd::add_extra_mod},
      {"remove_mod", {{"slug", ArgType::string, nullptr}}, false, false, &cmd::remove_mod},
      {"scan_import", {}, false, false, &cmd::scan_import},
      {"import_settings", {{"dropId", ArgType::opt_string, nullptr}, {"options", ArgType::boolean, nullptr}, {"servers", ArgType::boolean, nullptr}, {"packs", ArgType::boolean, nullptr}, {"worlds", ArgType::boolean, nullptr}}, true, false, &cmd::import_settings},
      {"import_client_layout", {{"client", ArgType::lunar_labymod, nullptr}, {"dropId", ArgType::opt_string, nullptr}, {"overwrite", ArgType::boolean, nullptr}}, true, false, &cmd::import_client_layout},
      {"fps_doctor_run", {{"dropId", ArgType::opt_string, nullptr}}, false, false, &cmd::fps_doctor_run},
      {"bench_ab_options", {{"dropId", ArgType::opt_string, nullptr}}, true, false, &cmd::bench_ab_options},
      {"bench_ab_run", {{"dropId", ArgType::opt_string, nullptr}, {"configA", ArgType::record, &check_record_bench_config}, {"configB", ArgType::record, &check_record_bench_config}, {"measureSecs", ArgType::opt_u32, nullptr}}, true, false, &cmd::bench_ab_run},
      {"bench_ab_history", {}, false, false, &cmd::bench_ab_history},
      {"screenshots_list", {{"dropId", ArgType::opt_string, nullptr}}, false, false, &cmd::screenshots_list},
      {"screenshot_thumb", {{"path", ArgType::string, nullptr}}, false, false, &cmd::screenshot_thumb},
      {"screenshot_read", {{"path", ArgType::string, nullptr}}, false, false, &cmd::screenshot_read},
      {"screenshot_delete", {{"paths", ArgType::strings, nullptr}}, false, false, &cmd::screenshot_delete},
      {"screenshot_save_edit", {{"path", ArgType::string, nullptr}, {"pngBase64", ArgType::string, nullptr}}, false, false, &cmd::screenshot_save_edit},
      {"screenshot_reveal", {{"path", ArgType::string, nullptr}}, false, false, &cmd::screenshot_reveal},
      {"screenshot_copy", {{"path", ArgType::string, nullptr}}, false, false, &cmd::screenshot_copy},
      {"check_update", {}, false, false, &cmd::check_update},
      {"install_update", {}, true, false, &cmd::install_update},
      {"analytics_track", {{"name", ArgType::string, nullptr}, {"props", ArgType::opt_json, nullptr}}, false, true, nullptr},
      {"analytics_context", {{"loc", ArgType::opt_string, nullptr}, {"tz", ArgType::opt_string, nullptr}, {"account", ArgType::opt_string, nullptr}}, false, true, nullptr},
  };
  return table;
}

}  // namespace lib
