#include "launch/play.hpp"


#include "analytics/analytics.hpp"
#include "commands/app_state.hpp"
#include "commands/settings_restore.hpp"
#include "core/runtime.hpp"
#include "core/user_error.hpp"
#include "http/test_config.hpp"
#include "prepare/prepare.hpp"
#include "launch/game.hpp"
#include "launch/plan.hpp"
#include "util/text.hpp"

namespace launch {

namespace {

// A catalogue file the test configuration names ("catalogue_file"), read once; null without one.
// Tests of the whole program serve their own drop, whose mods the built-in catalogue lacks.
const drops::ModCatalogue* test_catalogue() {
  static const drops::ModCatalogue* loaded = [] () -> const drops::ModCatalogue* {
    const auto& raw = http::test_config().raw;
    auto it = raw.find("catalogue_file");
    if (it == raw.end() || !it->is_string()) return nullptr;
    auto text = util::read_regular_file(it->get<std::string>(), 16u << 20);
    if (!text) {
      util::log_error("test catalogue", "unreadable");
      return nullptr;
    }
    auto parsed = drops::parse_catalogue_text(*text);
    if (!parsed.ok()) {
      util::log_error("test catalogue", parsed.error().message);
      return nullptr;
    }
    return new drops::ModCatalogue(std::move(*parsed));
  }();
  return loaded;
}

}  // namespace

const drops::ModCatalogue* play_catalogue(lib::AppState& state) {
  if (const auto* own = state.subsystem<PlayCatalogue>().catalogue) return own;
  return test_catalogue();
}

Plan play_plan(lib::AppState& state) {
  return {steps::settings(),
          steps::cosmetic_loadout(),
          // The token step and the preparation run together; both finish before either is looked at.
          alongside(steps::play_account()),
          ending_phase(steps::instance_ready(play_catalogue(state)), "instant path"),
          ending_phase(steps::account_folder(), "account folder"),
          steps::cosmetics_file(),
          steps::mod_menu(),
          steps::vulkan_check(),
          steps::renderer(),
          ending_phase(steps::version_details(), "details"),
          ending_phase(steps::arguments(), "arguments"),
          ending_phase(steps::aot_cache(), "AOT"),
          steps::game_properties(),
          ending_phase(steps::spawn(), "spawn")};
}

lib::Task<lib::CommandResult> play(lib::CommandContext ctx) {
  lib::AppState& state = *ctx.state;
  const std::string drop_id = ctx.args.str("dropId");
  // A cut benchmark's settings are put back before a game may read them.
  co_await lib::settings_restored(state);
  // A running benchmark owns the game folder's settings files until it has put them back.
  if (state.benchmark_running.load())
    co_return lib::fail(lib::CommandError::state("A benchmark is running — wait for it to finish."));
  auto cold_job = [drop_id] { return lib::Result<bool>(instance::load_instance_meta(drop_id).has_value()); };
  auto record = co_await lib::run_blocking(std::move(cold_job));
  const bool cold = record.ok() && !*record;
  auto& a = state.subsystem<analytics::Analytics>();
  analytics::track(a, "game.launch", util::json::Json{{"cold", cold}, {"mc", drop_id}});
  Launch game(state, drop_id);
  game.has = Has::drop;
  auto done = co_await run_plan(game, play_plan(state), "play");
  if (!done.ok()) {
    analytics::track(a, "launch.failed", util::json::Json{{"kind", analytics::error_kind(done.error())}, {"stage", game.stage}});
    co_return lib::fail(std::move(done).error());
  }
  state.send_presence(3);
  co_return lib::Reply(util::json::Json(game.pid));
}

// What the running games wrote so far, for a page that opens while they run.
lib::Task<lib::CommandResult> get_game_log(lib::CommandContext ctx) { co_return lib::Reply(running_game_log(*ctx.state)); }

std::vector<lib::CommandRow> command_rows() {
  return {{.name = "play", .args = {{.key = "dropId", .type = lib::ArgType::string}}, .body = lib::TaskBody{&launch::play}},
          {.name = "get_game_log", .body = lib::TaskBody{&launch::get_game_log}}};
}

}  // namespace launch
