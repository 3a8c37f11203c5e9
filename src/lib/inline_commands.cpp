// The commands answered on the caller's thread.
#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "lib/app_state.hpp"
#include "lib/command_bodies.hpp"

namespace cmd {

lib::CommandResult stop_game(lib::CommandContext ctx) {
  const std::string& drop = ctx.args.str("dropId");
  if (launch::signal_stop(ctx.state->running_games, drop)) return lib::Reply();
  return lib::fail(lib::CommandError::state(fmt::format("{} is not running", drop)));
}

lib::CommandResult analytics_track(lib::CommandContext ctx) {
  analytics::track(ctx.state->subsystem<analytics::Analytics>(), ctx.args.str("name"), ctx.args.json("props"));
  return lib::Reply();
}

lib::CommandResult analytics_context(lib::CommandContext ctx) {
  analytics::set_context(ctx.state->subsystem<analytics::Analytics>(), ctx.args.opt_str("loc"), ctx.args.opt_str("tz"),
                         ctx.args.opt_str("account"));
  return lib::Reply();
}

}  // namespace cmd
