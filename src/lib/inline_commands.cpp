// The commands answered on the caller's thread.
#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "commands/app_state.hpp"
#include "launch/game.hpp"
#include "lib/core_commands.hpp"

namespace lib::cmd {

lib::CommandResult stop_game(lib::CommandContext ctx) {
  const std::string& drop = ctx.args.str("dropId");
  // A false result becomes a state error, so stopping a game that is not running is refused, not
  // ignored.
  if (launch::signal_stop(ctx.state->running_games, drop)) return lib::Reply();
  return lib::fail(lib::CommandError::state(fmt::format("{} is not running", drop)));
}

lib::CommandResult analytics_track(lib::CommandContext ctx) {
  // When the call leaves props out, read_args has put a JSON null there.
  analytics::track(ctx.state->subsystem<analytics::Analytics>(), ctx.args.str("name"), ctx.args.json("props"));
  return lib::Reply();
}

lib::CommandResult analytics_context(lib::CommandContext ctx) {
  // Arguments left out or sent as null arrive here as empty optionals.
  analytics::set_context(ctx.state->subsystem<analytics::Analytics>(), ctx.args.opt_str("loc"), ctx.args.opt_str("tz"),
                         ctx.args.opt_str("account"));
  return lib::Reply();
}

}  // namespace lib::cmd

namespace lib {

// The rows of this module's commands in the command table.
std::vector<CommandRow> core_command_rows() {
  // Each key and type must fit what the body asks of ctx.args, such as opt_string for opt_str.
  // read_args checks the arguments in this order, so it decides which refusal comes first.
  return {
      {.name = "stop_game", .args = {{.key = "dropId", .type = ArgType::string}}, .body = InlineBody{&cmd::stop_game}},
      {.name = "analytics_track", .args = {{.key = "name", .type = ArgType::string}, {.key = "props", .type = ArgType::opt_json}}, .body = InlineBody{&cmd::analytics_track}},
      {.name = "analytics_context", .args = {{.key = "loc", .type = ArgType::opt_string}, {.key = "tz", .type = ArgType::opt_string}, {.key = "account", .type = ArgType::opt_string}}, .body = InlineBody{&cmd::analytics_context}},
  };
}

}  // namespace lib
