#include "launch/play.hpp"

#include <asio/experimental/awaitable_operators.hpp>
#include <chrono>
#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "auth/auth.hpp"
#include "commands/app_state.hpp"
#include "core/user_error.hpp"
#include "cosmetics/cosmetics.hpp"
#include "http/client.hpp"
#include "http/test_config.hpp"
#include "instance/account_dirs.hpp"
#include "prepare/prepare.hpp"
#include "prepare/sink.hpp"
#include "jre/installer.hpp"
#include "launch/aot.hpp"
#include "launch/command_line.hpp"
#include "launch/game.hpp"
#include "launch/prep.hpp"
#include "presence/worker.hpp"
#include "settings/account.hpp"
#include "settings/file.hpp"
#include "store_ipc/store_link.hpp"
#include "util/text.hpp"

namespace launch {

using namespace asio::experimental::awaitable_operators;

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

namespace {

std::uint64_t unix_ms() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

struct Stage {
  std::string name = "setup";
};

// Steps 4 to 22 of a launch; `stage` names where a failure happened.
lib::Task<lib::Result<std::uint32_t>> launch_inner(lib::AppState& state, std::string drop_id, Stage& stage) {
  const std::uint64_t t0 = unix_ms();
  const auto& phases = state.subsystem<PlayPhases>();
  auto mark = [&phases](std::string_view phase) {
    if (phases.mark) phases.mark(phase);
  };
  settings::Settings global = settings::load();
  carry_cosmetic_loadout(state, global);

  auto sink = std::make_shared<instance::AppSink>(state.events);
  // The token step and the preparation run together; both finish before either is looked at.
  auto token_step = auth::play_account(state, global);
  auto ready_step = instance::ensure_instance_ready(state, sink, state.http_client, drop_id, global, play_catalogue(state));
  auto both = co_await (std::move(token_step) && std::move(ready_step));
  auto& account = std::get<0>(both);
  auto& meta = std::get<1>(both);
  stage.name = "auth";
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  stage.name = "setup";
  if (!meta.ok()) co_return lib::fail(std::move(meta).error());
  stage.name = "config";
  mark("instant path");

  const settings::Settings mine = settings::settings_for_account(global, account->profile.id);
  auto dir_job = [drop_id, id = account->profile.id] { return instance::prepare_account_game_dir(drop_id, id); };
  auto game_dir = co_await lib::run_blocking_with("Couldn't prepare this account's game folder — try again.",
                                                  "account game dir", std::move(dir_job));
  if (!game_dir.ok()) co_return lib::fail(std::move(game_dir).error());
  if (auto w = cosmetics::write_cosmetics_file(*game_dir, global); !w.ok()) co_return lib::fail(std::move(w).error());
  write_modmenu_config(*game_dir);
  if (auto v = check_vulkan_mods(drop_id, mine.prefer_vulkan); !v.ok()) co_return lib::fail(std::move(v).error());
  if (auto r = read_renderer_preference(*game_dir, drop_id, mine.prefer_vulkan); !r.ok())
    co_return lib::fail(std::move(r).error());
  mark("account folder");
  auto version = check_version_details(meta->version_id);
  if (!version.ok()) co_return lib::fail(std::move(version).error());
  mark("details");

  LaunchCommand command = build_launch_command(
      *version, *meta, mine, Identity{account->profile.name, account->profile.id, account->mc_access_token}, *game_dir);
  // Properties the in-game mod keeps for its developers never come from a record.
  strip_private_mod_properties(command.jvm_args);
  command.secrets.push_back(account->mc_access_token);
  command.secrets.push_back(account->msa_refresh_token);
  mark("arguments");

  // Training is decided and claimed under one lock, so two starts never both train.
  const bool training = claim_training(state, drop_id);
  const auto java = jre::javaw_path(meta->java_component);
  auto aot_job = [m = *meta, args = command.jvm_args, java, training] {
    return lib::Result<std::vector<std::string>>(aot_cache_job(m, args, java, training));
  };
  auto aot = co_await lib::run_blocking(std::move(aot_job));
  if (aot.ok()) command.jvm_args.insert(command.jvm_args.end(), aot->begin(), aot->end());
  mark("AOT");

  command.jvm_args.push_back(mine.presence_badges ? "-Dostrel.presence=" + http::builtin_service_base_url()
                                                  : std::string("-Dostrel.presence=off"));
  if (auto link = store_ipc::published_endpoint()) {
    command.jvm_args.push_back(fmt::format("-Dostrel.launcher.port={}", link->port));
    // The token goes through the environment: a command line is readable by every local user.
    command.environment.push_back(std::string(kStoreTokenVariable) + "=" + link->token);
    command.secrets.push_back(link->token);
  }
  // The in-game mod shows the same application as the launcher's presence worker.
  command.jvm_args.push_back(std::string("-Dostrel.discord.app=") + presence::application_id());
  command.jvm_args.push_back(fmt::format("-Dostrel.play.t0={}", t0));
  if (analytics::is_enabled(state.subsystem<analytics::Analytics>())) command.jvm_args.push_back("-Dostrel.analytics=true");

  stage.name = "start";
  auto pid = co_await spawn_game(state, std::move(command), *meta, *game_dir, mine);
  if (!pid.ok()) {
    if (training) release_training(state, drop_id);
    co_return lib::fail(std::move(pid).error());
  }
  mark("spawn");
  state.send_presence(3);
  co_return *pid;
}

}  // namespace

lib::Task<lib::CommandResult> play(lib::CommandContext ctx) {
  lib::AppState& state = *ctx.state;
  const std::string drop_id = ctx.args.str("dropId");
  // A running benchmark owns the game folder's settings files until it has put them back.
  if (state.benchmark_running.load())
    co_return lib::fail(lib::CommandError::state("A benchmark is running — wait for it to finish."));
  auto cold_job = [drop_id] { return lib::Result<bool>(instance::load_instance_meta(drop_id).has_value()); };
  auto record = co_await lib::run_blocking(std::move(cold_job));
  const bool cold = record.ok() && !*record;
  auto& a = state.subsystem<analytics::Analytics>();
  analytics::track(a, "game.launch", util::json::Json{{"cold", cold}, {"mc", drop_id}});
  Stage stage;
  auto pid = co_await launch_inner(state, drop_id, stage);
  if (!pid.ok()) {
    analytics::track(a, "launch.failed", util::json::Json{{"kind", analytics::error_kind(pid.error())}, {"stage", stage.name}});
    co_return lib::fail(std::move(pid).error());
  }
  co_return lib::Reply(util::json::Json(*pid));
}

// What the running games wrote so far, for a page that opens while they run.
lib::Task<lib::CommandResult> get_game_log(lib::CommandContext ctx) { co_return lib::Reply(running_game_log(*ctx.state)); }

std::vector<lib::CommandRow> command_rows() {
  return {{.name = "play", .args = {{.key = "dropId", .type = lib::ArgType::string}}, .body = lib::TaskBody{&launch::play}},
          {.name = "get_game_log", .body = lib::TaskBody{&launch::get_game_log}}};
}

}  // namespace launch
