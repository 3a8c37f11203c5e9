// get_mod_pins and get_mod_conflicts: a drop's mod set for the Mods view and the conflict rules
// that concern it. Both only read settings.json and the built-in catalogue.
#include "drops/conflicts.hpp"
#include "mod_commands/commands.hpp"
#include "modrinth/pin_list.hpp"
#include "settings/file.hpp"
#include "core/runtime.hpp"

namespace mod_commands::cmd {

lib::Task<lib::CommandResult> get_mod_pins(lib::CommandContext ctx) {
  std::string drop_id = ctx.args.str("dropId");
  // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
  auto job = [drop_id]() -> lib::Result<std::vector<drops::ModPin>> {
    settings::Settings s = settings::load();
    return modrinth::drop_mod_set(drop_id, s);
  };
  auto pins = co_await lib::run_blocking(std::move(job));
  if (!pins.ok()) co_return lib::fail(std::move(pins).error());
  util::json::Json reply = util::json::Json::array();
  for (const auto& p : *pins) reply.push_back(drops::to_json(p));
  co_return lib::Reply(std::move(reply));
}

lib::Task<lib::CommandResult> get_mod_conflicts(lib::CommandContext ctx) {
  std::string drop_id = ctx.args.str("dropId");
  auto job = [drop_id]() -> lib::Result<std::vector<drops::ConflictRule>> {
    settings::Settings s = settings::load();
    OSTREL_TRY(std::vector<drops::ModPin> set, modrinth::drop_mod_set(drop_id, s));
    return drops::conflicts_for_mods(s.extra_mods, set);
  };
  auto rules = co_await lib::run_blocking(std::move(job));
  if (!rules.ok()) co_return lib::fail(std::move(rules).error());
  util::json::Json reply = util::json::Json::array();
  for (const auto& r : *rules) reply.push_back(drops::to_json(r));
  co_return lib::Reply(std::move(reply));
}

}  // namespace mod_commands::cmd

namespace mod_commands {

// The rows of this module's commands in the command table.
std::vector<lib::CommandRow> command_rows() {
  return {
      {.name = "get_mod_pins", .args = {{.key = "dropId", .type = lib::ArgType::string}}, .body = lib::TaskBody{&cmd::get_mod_pins}},
      {.name = "get_mod_conflicts", .args = {{.key = "dropId", .type = lib::ArgType::string}}, .body = lib::TaskBody{&cmd::get_mod_conflicts}},
  };
}

}  // namespace mod_commands
