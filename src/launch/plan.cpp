/*
 * Checks and runs launch plans, and defines the steps they are made of. run_plan first refuses a
 * plan with an unmet need or a clash, then takes it group by group, a group being a run of steps
 * joined by alongside_next. Step bodies pass data to each other only through the shared Launch,
 * moving file and other blocking work to the pool on copies of its fields and storing the result
 * after the await. The needs and adds masks in the factories at the end describe that traffic, so
 * they must change together with the bodies.
 */
#include "launch/plan.hpp"

#include <asio/experimental/awaitable_operators.hpp>
#include <chrono>
#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "auth/auth.hpp"
#include "commands/app_state.hpp"
#include "core/runtime.hpp"
#include "core/user_error.hpp"
#include "cosmetics/cosmetics.hpp"
#include "http/client.hpp"
#include "instance/account_dirs.hpp"
#include "jre/installer.hpp"
#include "launch/aot.hpp"
#include "launch/play.hpp"
#include "launch/prep.hpp"
#include "paths/drop_id.hpp"
#include "prepare/prepare.hpp"
#include "prepare/sink.hpp"
#include "presence/worker.hpp"
#include "settings/account.hpp"
#include "settings/file.hpp"
#include "store_ipc/store_link.hpp"

namespace launch {

using namespace asio::experimental::awaitable_operators;
using Clock = std::chrono::steady_clock;

namespace {

// A system clock set before 1970 gives 0 instead of wrapping round to a huge unsigned number.
std::uint64_t unix_ms() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

struct Ran {
  lib::Status status;
  Clock::duration took{};
};

// The outcome goes into `out` rather than being returned, so a failed status looks like a normal
// end to whoever awaits this.
lib::Task<void> run_one(Launch& launch, const Step& step, Ran& out) {
  const auto started = Clock::now();
  out.status = co_await step.run(launch);
  out.took = Clock::now() - started;
}

// Steps [first, last) together: each one's outcome in `out`, all ended on return.
lib::Task<void> run_together(Launch& launch, const Step* first, const Step* last, Ran* out) {
  // The recursion peels off one step per level and needs at least one. Three steps become the
  // first && (the second && the third), with `out` advancing alongside so that each writes its own
  // slot.
  if (last - first == 1) {
    co_await run_one(launch, *first, *out);
    co_return;
  }
  auto head = run_one(launch, *first, *out);
  auto rest = run_together(launch, first + 1, last, out + 1);
  // The && waits for both sides and cuts the other one short only on an exception. A step that
  // fails with a status leaves its neighbours running to their end.
  co_await (std::move(head) && std::move(rest));
}

}  // namespace

// The start time is taken here, before a step runs; game_properties_step later hands it to the
// game. `has` begins empty, so a caller whose plan needs Has::drop must set that bit, as none of
// the steps below adds it.
Launch::Launch(lib::AppState& app, std::string drop, std::stop_token stop_token)
    : state(app), drop_id(std::move(drop)), stop(std::move(stop_token)), t0_unix_ms(unix_ms()) {}

// The step keeps a view of the phase name, not a copy, so the text must live as long as the plan;
// a string literal does.
Step ending_phase(Step step, std::string_view phase) {
  step.phase = phase;
  return step;
}

// On the last step of a plan the flag has no effect, because the grouping loops stop at the plan's
// end.
Step alongside(Step step) {
  step.alongside_next = true;
  return step;
}

// Additions gather in `group` and reach `have` only at the group's last step. If settings() runs
// alongside play_account(), the account step is returned, since Has::settings is still only in
// `group`. The pointer leads into `plan` and is valid only as long as that is.
const Step* unmet_step(const Plan& plan, Has given) {
  Has have = given, group = Has::nothing;
  for (const Step& step : plan) {
    if (!holds(have, step.needs)) return &step;
    group = group | step.adds;
    if (!step.alongside_next) have = have | group, group = Has::nothing;
  }
  return nullptr;
}

// Compares each pair within a group by the declared masks, not by what the bodies do. Two steps
// may need the same thing; with account_folder() alongside mod_menu(), the second is returned
// because the first adds the Has::game_dir it needs.
const Step* clashing_step(const Plan& plan) {
  for (std::size_t i = 0; i < plan.size();) {
    std::size_t end = i + 1;
    while (end < plan.size() && plan[end - 1].alongside_next) ++end;
    for (std::size_t k = i + 1; k < end; ++k)
      for (std::size_t j = i; j < k; ++j)
        if (overlaps(plan[k].adds, plan[j].adds | plan[j].needs) || overlaps(plan[j].adds, plan[k].needs))
          return &plan[k];
    i = end;
  }
  return nullptr;
}

// Both checks come before the first step, so a badly ordered plan fails without having done part
// of its work. They start from launch.has, which lets a plan build on what the launch already
// holds.
lib::Task<lib::Status> run_plan(Launch& launch, const Plan& plan, std::string_view what) {
  if (const Step* gap = unmet_step(plan, launch.has)) {
    launch.stage = gap->stage;
    co_return lib::fail(util::user_error("That didn't go through — try again.", "launch plan",
                                         fmt::format("{} runs before what it needs", gap->name)));
  }
  if (const Step* clash = clashing_step(plan)) {
    launch.stage = clash->stage;
    co_return lib::fail(util::user_error("That didn't go through — try again.", "launch plan",
                                         fmt::format("{} runs alongside a step that uses what it adds", clash->name)));
  }
  const auto& phases = launch.state.subsystem<PlayPhases>();
  std::string timings;
  // Holds `timings` by reference, so the line shows the steps finished by the time it is called,
  // on success, failure and stop alike.
  auto log = [&](std::string_view end) {
    util::log_line(fmt::format("ostrel: {} {}: {}{}", what, launch.drop_id, timings, end));
  };
  for (std::size_t i = 0; i < plan.size();) {
    std::size_t end = i + 1;
    while (end < plan.size() && plan[end - 1].alongside_next) ++end;
    // The stop token is looked at only between groups: a group under way is finished first, and a
    // stop arriving during the last one does not undo the success.
    if (launch.stop.stop_requested()) {
      launch.stage = plan[i].stage;
      log(fmt::format(" (stopped before {})", plan[i].name));
      co_return lib::fail(lib::CommandError::state("The start was stopped."));
    }
    // Sized in full before the group starts, because the running steps write through pointers into
    // it. Step k of the plan has slot k - i.
    std::vector<Ran> ran(end - i);
    co_await run_together(launch, plan.data() + i, plan.data() + end, ran.data());
    // Times are collected before failures are looked at, so the log also covers the failed step
    // and those beside it, as in "settings 12 ms, account 340 ms".
    for (std::size_t k = i; k < end; ++k) {
      const Step& step = plan[k];
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ran[k - i].took).count();
      timings += fmt::format("{}{} {} ms", timings.empty() ? "" : ", ", step.name, ms);
    }
    // When several steps of a group fail, the first in plan order is reported, not the first to
    // fail in time; the others' errors are dropped.
    for (std::size_t k = i; k < end; ++k) {
      if (ran[k - i].status.ok()) continue;
      launch.stage = plan[k].stage;
      log(fmt::format(" (failed at {})", plan[k].name));
      co_return lib::fail(std::move(ran[k - i].status).error());
    }
    // Reached only when the whole group succeeded. A failed group adds nothing to launch.has and
    // marks no phase, even for those of its steps that went well.
    for (std::size_t k = i; k < end; ++k) {
      launch.has = launch.has | plan[k].adds;
      if (!plan[k].phase.empty() && phases.mark) phases.mark(plan[k].phase);
    }
    i = end;
  }
  log("");
  co_return lib::Status{};
}

namespace steps {

namespace {

lib::Task<lib::Status> load_settings(Launch& l) {
  auto load_job = [] { return settings::load(); };
  auto loaded = co_await lib::run_blocking(std::move(load_job));
  if (!loaded.ok()) co_return lib::fail(std::move(loaded).error());
  l.settings = std::move(*loaded);
  co_return lib::Status{};
}

lib::Task<lib::Status> carry_loadout(Launch& l) {
  // The job works on its own copy of the settings and returns it, so the launch's snapshot is
  // replaced only after the job succeeded.
  auto carry_job = [&state = l.state, s = l.settings]() mutable {
    carry_cosmetic_loadout(state, s);
    return s;
  };
  auto carried = co_await lib::run_blocking(std::move(carry_job));
  if (!carried.ok()) co_return lib::fail(std::move(carried).error());
  l.settings = std::move(*carried);
  co_return lib::Status{};
}

// Shared by both account steps. `mine` is worked out from the settings as they are now, so a later
// change to l.settings does not reach it by itself; steps that change the snapshot belong before
// the account.
lib::Status take_account(Launch& l, lib::Result<auth::Account> account) {
  if (!account.ok()) return lib::fail(std::move(account).error());
  l.account = std::move(*account);
  l.mine = settings::settings_for_account(l.settings, l.account.profile.id);
  return {};
}

lib::Task<lib::Status> play_account_step(Launch& l) {
  auto account = co_await auth::play_account(l.state, l.settings);
  co_return take_account(l, std::move(account));
}

lib::Task<lib::Status> fresh_account_step(Launch& l) {
  auto account = co_await auth::fresh_active_account(l.state, l.settings);
  co_return take_account(l, std::move(account));
}

lib::Task<lib::Status> instance_ready_step(Launch& l, const drops::ModCatalogue* catalogue) {
  // A sink the caller has already set is kept; otherwise progress goes to the app's events.
  if (!l.sink) l.sink = std::make_shared<instance::AppSink>(l.state.events);
  // The drop id is checked once here; the preparation uses it as a folder name and in addresses.
  std::optional<paths::DropId> drop_id = paths::DropId::check(l.drop_id);
  if (!drop_id) co_return lib::fail(lib::CommandError::state("Invalid version id: " + l.drop_id));
  auto meta = co_await instance::ensure_instance_ready(l.state, l.sink, l.state.http_client, *drop_id, l.settings, catalogue);
  if (!meta.ok()) co_return lib::fail(std::move(meta).error());
  l.meta = std::move(*meta);
  co_return lib::Status{};
}

lib::Task<lib::Status> account_folder_step(Launch& l) {
  // The id values are copied into the job, so the pool thread does not touch the launch.
  auto dir_job = [drop_id = l.drop_id, id = l.account.profile.id] { return instance::prepare_account_game_dir(drop_id, id); };
  auto game_dir = co_await lib::run_blocking_with("Couldn't prepare this account's game folder — try again.",
                                                  "account game dir", std::move(dir_job));
  if (!game_dir.ok()) co_return lib::fail(std::move(game_dir).error());
  l.game_dir = std::move(*game_dir);
  co_return lib::Status{};
}

lib::Task<lib::Status> cosmetics_file_step(Launch& l) {
  auto write_job = [dir = l.game_dir, s = l.settings] { return cosmetics::write_cosmetics_file(dir, s); };
  auto written = co_await lib::run_blocking(std::move(write_job));
  co_return written;
}

lib::Task<lib::Status> mod_menu_step(Launch& l) {
  auto write_job = [dir = l.game_dir] { write_modmenu_config(dir); };
  auto written = co_await lib::run_blocking(std::move(write_job));
  co_return written;
}

lib::Task<lib::Status> vulkan_check_step(Launch& l) {
  // The choice comes from `mine`, not from the raw snapshot, which is why this step needs the
  // account.
  auto check_job = [drop_id = l.drop_id, vulkan = l.mine.prefer_vulkan] { return check_vulkan_mods(drop_id, vulkan); };
  auto checked = co_await lib::run_blocking(std::move(check_job));
  co_return checked;
}

lib::Task<lib::Status> renderer_step(Launch& l) {
  auto write_job = [dir = l.game_dir, drop_id = l.drop_id, vulkan = l.mine.prefer_vulkan] {
    return read_renderer_preference(dir, drop_id, vulkan);
  };
  auto written = co_await lib::run_blocking(std::move(write_job));
  co_return written;
}

lib::Task<lib::Status> version_details_step(Launch& l) {
  auto read_job = [id = l.meta.version_id] { return check_version_details(id); };
  auto version = co_await lib::run_blocking(std::move(read_job));
  if (!version.ok()) co_return lib::fail(std::move(version).error());
  l.version = std::move(*version);
  co_return lib::Status{};
}

lib::Task<lib::Status> arguments_step(Launch& l) {
  // Replaces the whole command, so arguments, environment entries and secrets can be added only
  // after this step.
  l.command = build_launch_command(l.version, l.meta, l.mine,
                                   Identity{l.account.profile.name, l.account.profile.id, l.account.mc_access_token},
                                   l.game_dir);
  // Properties the in-game mod keeps for its developers never come from a record.
  strip_private_mod_properties(l.command.jvm_args);
  l.command.secrets.push_back(l.account.mc_access_token);
  l.command.secrets.push_back(l.account.msa_refresh_token);
  co_return lib::Status{};
}

// The cache is optional: a failed job is passed over and the step still succeeds, with the game
// starting without the extra arguments.
lib::Task<lib::Status> aot_step(Launch& l) {
  // Training is decided and claimed under one lock, so two starts never both train.
  l.training = claim_training(l.state, l.drop_id);
  const auto java = jre::javaw_path(l.meta.java_component);
  auto aot_job = [m = l.meta, args = l.command.jvm_args, java, training = l.training] {
    return lib::Result<std::vector<std::string>>(aot_cache_job(m, args, java, training));
  };
  auto aot = co_await lib::run_blocking(std::move(aot_job));
  const bool trains = aot.ok() && training_start(*aot);
  // The claim stays with a start that records, until its run is assembled; one that does not
  // (it uses the cache, or training stopped for its fingerprint) gives it back at once.
  if (l.training && !trains) {
    release_training(l.state, l.drop_id);
    l.training = false;
  }
  // Taken before the AOT arguments are appended, so it describes the same argument list the job
  // was given.
  if (trains) l.command.aot_training = aot_fingerprint(l.meta, l.command.jvm_args);
  if (aot.ok()) l.command.jvm_args.insert(l.command.jvm_args.end(), aot->begin(), aot->end());
  co_return lib::Status{};
}

lib::Task<lib::Status> game_properties_step(Launch& l) {
  auto& args = l.command.jvm_args;
  // Turning badges off still passes the property, with the value "off", so the game is told
  // explicitly.
  args.push_back(l.mine.presence_badges ? "-Dostrel.presence=" + http::builtin_service_base_url()
                                        : std::string("-Dostrel.presence=off"));
  // Without a published endpoint the port, the token and its secret entry are all left out
  // together.
  if (auto link = store_ipc::published_endpoint()) {
    args.push_back(fmt::format("-Dostrel.launcher.port={}", link->port));
    // The token goes through the environment: a command line is readable by every local user.
    l.command.environment.push_back(std::string(kStoreTokenVariable) + "=" + link->token);
    l.command.secrets.push_back(link->token);
  }
  // The in-game mod shows the same application as the launcher's presence worker.
  args.push_back(std::string("-Dostrel.discord.app=") + presence::application_id());
  args.push_back(fmt::format("-Dostrel.play.t0={}", l.t0_unix_ms));
  if (analytics::is_enabled(l.state.subsystem<analytics::Analytics>())) args.push_back("-Dostrel.analytics=true");
  co_return lib::Status{};
}

lib::Task<lib::Status> spawn_step(Launch& l) {
  // The notifier and the command are moved out of the launch, so this step can run once per launch
  // and nothing after it may rely on l.command.
  ExitNotifier notifier = l.on_exit ? std::move(*l.on_exit) : ExitNotifier{};
  auto pid = co_await spawn_game(l.state, std::move(l.command), l.meta, l.game_dir, l.mine, std::move(notifier));
  if (!pid.ok()) {
    // A recording start that never got its process gives the training claim back, so that a later
    // start can take it.
    if (l.training) release_training(l.state, l.drop_id);
    co_return lib::fail(std::move(pid).error());
  }
  l.pid = *pid;
  co_return lib::Status{};
}

}  // namespace

// Each step as the runner sees it: name, stage, needs, adds, body.
Step settings() { return {"settings", "setup", Has::nothing, Has::settings, &load_settings}; }
Step cosmetic_loadout() { return {"cosmetic loadout", "setup", Has::settings, Has::nothing, &carry_loadout}; }
Step play_account() { return {"account", "auth", Has::settings, Has::account, &play_account_step}; }
// Has the same name, stage and masks as play_account(), so a plan can use either without changing
// the steps around it.
Step fresh_account() { return {"account", "auth", Has::settings, Has::account, &fresh_account_step}; }
// The catalogue is captured as a bare pointer and must outlive the plan's run.
Step instance_ready(const drops::ModCatalogue* catalogue) {
  return {"instance", "setup", Has::settings | Has::drop, Has::instance,
          [catalogue](Launch& l) { return instance_ready_step(l, catalogue); }};
}
Step account_folder() { return {"account folder", "config", Has::drop | Has::account, Has::game_dir, &account_folder_step}; }
Step cosmetics_file() { return {"cosmetics file", "config", Has::settings | Has::game_dir, Has::nothing, &cosmetics_file_step}; }
Step mod_menu() { return {"mod menu", "config", Has::game_dir, Has::nothing, &mod_menu_step}; }
Step vulkan_check() { return {"vulkan check", "config", Has::drop | Has::account, Has::nothing, &vulkan_check_step}; }
Step renderer() { return {"renderer", "config", Has::drop | Has::account | Has::game_dir, Has::nothing, &renderer_step}; }
Step version_details() { return {"version details", "config", Has::instance, Has::version, &version_details_step}; }
Step arguments() {
  return {"arguments", "config", Has::account | Has::instance | Has::game_dir | Has::version, Has::command, &arguments_step};
}
// Needs the instance for its Java component and the command for its arguments, which it then
// extends.
Step aot_cache() { return {"AOT", "config", Has::drop | Has::instance | Has::command, Has::nothing, &aot_step}; }
Step game_properties() { return {"game properties", "config", Has::account | Has::command, Has::nothing, &game_properties_step}; }
Step spawn() { return {"spawn", "start", Has::instance | Has::game_dir | Has::command, Has::process, &spawn_step}; }

}  // namespace steps

}  // namespace launch
