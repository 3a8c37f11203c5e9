#include "lib/ui_tables.hpp"

#include "lib/command_table.hpp"
#include "settings/record_json.hpp"

namespace lib {

std::string ui_tables_module() {
  util::json::Json commands = util::json::Json::object();
  std::string out =
      "// Made from the back end's command table and settings defaults by ostrel-ui-tables: do not edit.\n"
      "// After a change there, run: cmake --build out/test --target ui-tables\n\n"
      "/** Each command the back end answers, with its argument keys in reading order. */\n"
      "export const COMMANDS = {\n";
  const auto& table = command_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    util::json::Json keys = util::json::Json::array();
    for (const ArgDef& a : table[i].args) keys.push_back(a.key);
    out += "\t" + std::string(table[i].name) + ": " + util::json::dump_compact(keys);
    out += i + 1 < table.size() ? ",\n" : "\n";
  }
  out += "};\n\n";
  out += "/** The settings record of a fresh data folder, as get_settings answers it. */\n";
  out += "export const SETTINGS_DEFAULTS = " + util::json::dump_pretty(settings::to_json(settings::Settings{})) + ";\n";
  return out;
}

}  // namespace lib
