// The import commands: scan_import, import_settings and import_client_layout. Each runs its file
// work as one blocking job; the drops whose game runs when the command starts are left out. The
// two that write into game folders first wait for the start-up restore of a cut benchmark.
#include <optional>
#include <unordered_set>

#include "commands/app_state.hpp"
#include "commands/settings_restore.hpp"
#include "import/commands.hpp"
#include "import/scan.hpp"

namespace {

// A running benchmark owns the game folders' settings files until it has put them back.
std::optional<lib::CommandError> benchmark_refusal(lib::AppState& state) {
  if (!state.benchmark_running.load()) return std::nullopt;
  return lib::CommandError::state("A benchmark is running \u2014 wait for it to finish.");
}

// The drops running at the start of the command: one copy of the registry, then no lock.
import::InUse running_snapshot(lib::AppState& state) {
  auto counts = state.running_games.session_counts();
  auto running = std::make_shared<std::unordered_set<std::string>>();
  for (const auto& [drop, n] : counts) running->insert(drop);
  return [running](const std::string& drop) { return running->contains(drop); };
}

}  // namespace

namespace import::cmd {

lib::Task<lib::CommandResult> scan_import(lib::CommandContext) {
  auto job = [] { return import::scan_body(); };
  auto scan = co_await lib::run_blocking(std::move(job));
  if (!scan.ok() || !scan->has_value()) co_return lib::Reply(util::json::Json(nullptr));
  co_return lib::Reply(util::json::Json(import::to_json(**scan)));
}

lib::Task<lib::CommandResult> import_settings(lib::CommandContext ctx) {
  co_await lib::settings_restored(*ctx.state);
  if (auto busy = benchmark_refusal(*ctx.state)) co_return lib::fail(std::move(*busy));
  std::optional<std::string> drop_id = ctx.args.opt_str("dropId");
  import::ImportSwitches sw{.options = ctx.args.boolean("options"), .servers = ctx.args.boolean("servers"),
                            .packs = ctx.args.boolean("packs"), .worlds = ctx.args.boolean("worlds")};
  import::InUse in_use = running_snapshot(*ctx.state);
  auto job = [drop_id, sw, in_use] { return import::settings_import_body(drop_id, sw, in_use); };
  auto summary = co_await lib::run_blocking_with("Couldn't import those settings \u2014 try again.", "settings import", std::move(job));
  if (!summary.ok()) co_return lib::fail(std::move(summary).error());
  co_return lib::Reply(util::json::Json(import::to_json(*summary)));
}

lib::Task<lib::CommandResult> import_client_layout(lib::CommandContext ctx) {
  co_await lib::settings_restored(*ctx.state);
  if (auto busy = benchmark_refusal(*ctx.state)) co_return lib::fail(std::move(*busy));
  import::LayoutClient client = ctx.args.str("client") == "lunar" ? import::LayoutClient::lunar : import::LayoutClient::labymod;
  std::optional<std::string> drop_id = ctx.args.opt_str("dropId");
  bool overwrite = ctx.args.boolean("overwrite");
  import::InUse in_use = running_snapshot(*ctx.state);
  auto job = [client, drop_id, overwrite, in_use] { return import::clients_import_layout(client, drop_id, overwrite, in_use); };
  auto summary = co_await lib::run_blocking_with("Couldn't import that layout \u2014 try again.", "layout import", std::move(job));
  if (!summary.ok()) co_return lib::fail(std::move(summary).error());
  co_return lib::Reply(util::json::Json(import::to_json(*summary)));
}

}  // namespace import::cmd

namespace import {

std::vector<lib::CommandRow> command_rows() {
  using lib::ArgType;
  return {
      {.name = "scan_import", .body = lib::TaskBody{&cmd::scan_import}},
      {.name = "import_settings", .args = {{.key = "dropId", .type = ArgType::opt_string}, {.key = "options", .type = ArgType::boolean}, {.key = "servers", .type = ArgType::boolean}, {.key = "packs", .type = ArgType::boolean}, {.key = "worlds", .type = ArgType::boolean}}, .body = lib::TaskBody{&cmd::import_settings}},
      {.name = "import_client_layout", .args = {{.key = "client", .type = ArgType::one_of, .allowed = {"lunar", "labymod"}}, {.key = "dropId", .type = ArgType::opt_string}, {.key = "overwrite", .type = ArgType::boolean}}, .body = lib::TaskBody{&cmd::import_client_layout}},
  };
}

}  // namespace import
