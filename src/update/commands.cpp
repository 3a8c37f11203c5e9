/*
 * Implements the two updater commands: one reports whether a newer version exists, the other
 * downloads, verifies and installs it, then restarts. The cmd functions supply the built-in
 * configuration, the executable path and the restart action, while check_body and install_body
 * take these as parameters and do the work. Failures found in the bodies are returned as state
 * errors with a readable prefix.
 */
#include "update/commands.hpp"

#include "analytics/analytics.hpp"

#include "http/session.hpp"
#include "update/install.hpp"

namespace update {

namespace {

lib::CommandError state_error(std::string text) { return lib::CommandError::state(std::move(text)); }

}  // namespace

lib::Task<lib::CommandResult> check_body(std::shared_ptr<http::Client> client, UpdaterConfig config) {
  if (auto ok = check_config(config); !ok.ok()) co_return lib::fail(state_error("Updater unavailable: " + ok.error().message));
  auto found = co_await check(std::move(client), std::move(config));
  if (!found.ok()) co_return lib::fail(state_error("Update check failed: " + found.error().message));
  // Having no update is a successful answer here, sent as JSON null; install_body treats the same
  // outcome as an error.
  if (!found->has_value()) co_return lib::Reply(util::json::Json(nullptr));
  const Manifest& m = **found;
  util::json::Json reply = util::json::Json::object();
  reply["version"] = m.version;
  reply["notes"] = m.notes ? util::json::Json(*m.notes) : util::json::Json(nullptr);
  co_return lib::Reply(std::move(reply));
}

lib::Task<lib::CommandResult> install_body(lib::AppState& state, UpdaterConfig config, std::filesystem::path executable,
                                           Restart restart) {
  // The local preconditions come first, so a refusal for any of them costs no network request and
  // leaves the executable untouched.
  if (state.running_games.any_running()) co_return lib::fail(state_error("Close the game before updating the launcher"));
  if (auto ok = check_config(config); !ok.ok()) co_return lib::fail(state_error("Updater unavailable: " + ok.error().message));
  // Without a key nothing could be verified: refuse rather than install unchecked code.
  if (config.pubkey.empty())
    co_return lib::fail(state_error("Updater unavailable: this build of Ostrel has no key to verify updates with"));
  if (executable.empty()) co_return lib::fail(state_error("Updater unavailable: the launcher's own file was not found"));
  // Checks again instead of relying on an earlier check_update, so the download and the
  // verification both use the manifest found now. The config is copied, not moved, because
  // verify_package still needs it.
  auto found = co_await check(state.http_client, config);
  if (!found.ok()) co_return lib::fail(state_error("Update check failed: " + found.error().message));
  if (!found->has_value()) co_return lib::fail(state_error("No update available"));
  const Manifest manifest = **found;

  analytics::Analytics& usage = state.subsystem<analytics::Analytics>();
  analytics::track(usage, "update.installed", {{"from", config.current_version}});
  co_await analytics::analytics_flush(usage, state.subsystem<http::ServiceSessionSlot>(), state.http_client);

  // The running total is shared through a pointer, so copies of the callback add to the same
  // count. Pieces of 1000 and 500 bytes emit downloaded 1000, then 1500; total is null when the
  // size isn't known.
  auto downloaded = std::make_shared<std::uint64_t>(0);
  lib::Events* events = &state.events;
  OnPiece on_piece = [downloaded, events](std::uint64_t piece, std::optional<std::uint64_t> total) {
    *downloaded += piece;
    util::json::Json payload = util::json::Json::object();
    payload["downloaded"] = *downloaded;
    payload["total"] = total ? util::json::Json(*total) : util::json::Json(nullptr);
    events->emit("update://progress", payload);
  };
  auto package = co_await download(state.http_client, manifest.url, std::move(on_piece));
  if (!package.ok()) co_return lib::fail(state_error("Update failed: " + package.error().message));
  // Must stay ahead of replace_executable: a package that fails verification returns here, before
  // the installed file is touched.
  if (auto ok = verify_package(config, manifest, *package); !ok.ok())
    co_return lib::fail(state_error("Update failed: " + ok.error().message));
  if (auto ok = replace_executable(executable, *package); !ok.ok())
    co_return lib::fail(state_error("Update failed: " + lib::fmt_command_error(ok.error())));
  // Reached only once the new file is in place. Whatever restart returns is reported as a failure,
  // so this coroutine has no success reply.
  lib::CommandError failed = restart(executable);
  co_return lib::fail(state_error("Update failed: " + lib::fmt_command_error(failed)));
}

}  // namespace update

namespace update::cmd {

lib::Task<lib::CommandResult> check_update(lib::CommandContext ctx) {
  co_return co_await update::check_body(ctx.state->http_client, update::built_in_config());
}

lib::Task<lib::CommandResult> install_update(lib::CommandContext ctx) {
  std::vector<std::string> argv = update::own_arguments();
  // The arguments are captured by value, so the closure keeps its own copy to pass on at restart.
  update::Restart restart = [argv](const std::filesystem::path& exe) { return update::restart(exe, argv); };
  co_return co_await update::install_body(*ctx.state, update::built_in_config(), update::own_executable(), restart);
}

}  // namespace update::cmd

namespace update {

std::vector<lib::CommandRow> command_rows() {
  return {
      {.name = "check_update", .body = lib::TaskBody{&cmd::check_update}},
      {.name = "install_update", .body = lib::TaskBody{&cmd::install_update}},
  };
}

}  // namespace update
