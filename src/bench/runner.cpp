/*
 * Plays a benchmark world twice, once under each configuration, and compares the frames the two
 * games report. A setup plan picks the version, account and folder; then the player's settings
 * files are backed up, side A runs, the files are restored, side B runs, and they are restored
 * again before anything is compared. Both sides go through one Launch and one BenchSide, which is
 * switched from A to B between the runs. An atomic mark in the application state lets one
 * benchmark run at a time. The command at the end reads the arguments and returns the report as
 * JSON.
 */
#include "bench/runner.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "analytics/analytics.hpp"
#include "auth/auth.hpp"
#include "bench/backup.hpp"
#include "bench/commands.hpp"
#include "bench/compare.hpp"
#include "bench/history.hpp"
#include "bench/mod_report.hpp"
#include "bench/mods_folders.hpp"
#include "bench/settings_writer.hpp"
#include "bench/validate.hpp"
#include "bench_tier/tier.hpp"
#include "commands/app_state.hpp"
#include "commands/command.hpp"
#include "commands/settings_restore.hpp"
#include "util/fs.hpp"
#include "core/completion.hpp"
#include "core/user_error.hpp"
#include "downloader/downloader.hpp"
#include "instance/account_dirs.hpp"
#include "instance/options.hpp"
#include "prepare/prepare.hpp"
#include "prepare/sink.hpp"
#include "jre/installer.hpp"
#include "launch/command_line.hpp"
#include "launch/game.hpp"
#include "launch/plan.hpp"
#include "launch/play.hpp"
#include "launch/prep.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "settings/account.hpp"
#include "settings/file.hpp"
#include "util/text.hpp"

namespace bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

lib::CommandError state_error(std::string sentence) { return lib::CommandError::state(std::move(sentence)); }

// A full run emits setup, run_a, run_b, restoring and analyzing in that order, and setup may come
// more than once. A failed side A skips run_b but still reaches restoring.
void emit_phase(lib::AppState& state, std::string_view phase, std::string_view detail) {
  util::json::Json p = util::json::Json::object();
  p["phase"] = phase;
  p["detail"] = detail;
  state.events.emit("bench://phase", p);
}

std::string renderer_text(instance::RendererPreference r) {
  switch (r) {
    case instance::RendererPreference::default_: return "default (OpenGL first)";
    case instance::RendererPreference::opengl: return "opengl";
    case instance::RendererPreference::vulkan: return "vulkan";
    case instance::RendererPreference::unset: break;
  }
  return "unknown";
}

// Case and outer spaces don't matter: " Ultra_Low " becomes "ultra_low" and matches. A spelling
// with an inner space, such as "ultra low", gives nullopt, which the caller turns into an error.
std::optional<bench_tier::HardwareTier> parse_tier(std::string_view text) {
  std::string t = util::ascii_lower(util::trim_ascii(text));
  if (t == "high") return bench_tier::HardwareTier::high;
  if (t == "mid") return bench_tier::HardwareTier::mid;
  if (t == "low") return bench_tier::HardwareTier::low;
  if (t == "ultra-low" || t == "ultra_low" || t == "ultralow") return bench_tier::HardwareTier::ultra_low;
  return std::nullopt;
}

std::uint64_t unix_ms() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  // A system clock set before 1970 gives a negative count; it becomes 0 instead of wrapping round
  // to a huge unsigned number.
  return ms.count() < 0 ? 0 : static_cast<std::uint64_t>(ms.count());
}

// How a side's wait for its game ended.
struct SideEnd {
  // timed_out is the default because the limit timer reports itself with a plain SideEnd{}.
  enum Kind { exited, lost, timed_out } kind = timed_out;
  launch::GameExit exit;
};

// Races the game's end against a timer: both set the same completion, and the first to do so
// decides the result. The timer is not cancelled when the game ends first, so it wakes later and
// sets a completion that is already fulfilled; its own shared_ptr keeps that object alive until
// then. The values go in as parameters, not captures, because a coroutine's frame keeps its
// parameters while the lambda object itself is gone after the call.
lib::Task<SideEnd> wait_exit(std::shared_ptr<lib::Completion<SideEnd>> done, std::chrono::steady_clock::duration limit) {
  auto ex = co_await asio::this_coro::executor;
  lib::spawn(
      ex,
      [](std::shared_ptr<lib::Completion<SideEnd>> d, std::chrono::steady_clock::duration l) -> lib::Task<void> {
        co_await lib::sleep_for(l);
        d->set(SideEnd{});
      }(done, limit),
      "bench side limit");
  co_return co_await done->wait();
}

// A tier's mask must be one this launcher may use itself: the game starts under it, so any other
// would only fail the start with a less telling sentence.
lib::Status check_tier_mask(const bench_tier::AffinityPlan& plan) {
  auto ours = bench_tier::read_process_affinity(::getpid());
  // Each core of the plan must be among those this process may use. With 0xff allowed, a plan of
  // 0x0f passes; a plan of 0x1ff leaves 0xff after the AND, which differs from the plan, and
  // fails. An unreadable mask fails too.
  if (!ours || (*ours & plan.mask) != plan.mask) {
    util::log_error(fmt::format("set affinity 0x{:x}", plan.mask),
                    ours ? fmt::format("this process may only use 0x{:x}", *ours) : std::string("unreadable"));
    return lib::fail(state_error("Couldn't pin the game to the tier's cores \u2014 nothing was measured."));
  }
  return {};
}

// The game was started under the plan's mask; its mask read back must be that mask.
lib::Status confirm_pinning(pid_t pid, bench_tier::TierGuard& tier) {
  // The plan is dereferenced unchecked, so call this only for a tier that has one.
  const bench_tier::AffinityPlan& plan = *tier.plan;
  auto read_back = bench_tier::read_process_affinity(pid);
  if (!read_back) {
    util::log_error("read affinity back", std::strerror(errno));
    return lib::fail(state_error("Couldn't confirm the game stayed pinned \u2014 nothing was measured."));
  }
  if (!tier.record_pinning(*read_back))
    return lib::fail(state_error(fmt::format(
        "The CPU affinity did not take: asked for 0x{:x}, Windows reports 0x{:x}. Refusing to measure an unpinned "
        "run under a tier label.",
        plan.mask, *read_back)));
  return {};
}

// What one side of a run adds to the launch: its name and configuration, what it changed in the
// game's settings files, and the tier it runs under.
struct BenchSide {
  // The pointers are borrowed from the driver and must outlive the run. The plan's steps hold a
  // reference to this object, so it must also stay in place while they run.
  std::string side;
  const BenchConfig* config;
  std::uint32_t measure, warmup;
  bench_tier::TierGuard* tier;
  std::vector<std::string> applied;
  SettingsBackup* backup = nullptr;
};

// The side's settings into the game's files, and the reports of an earlier run out of the way.
lib::Task<lib::Status> bench_settings_step(launch::Launch& l, BenchSide& in) {
  // The job runs off this coroutine's thread and takes copies of what it needs.
  auto job = [dir = l.game_dir, config = *in.config, side = in.side]() -> lib::Result<std::vector<std::string>> {
    auto applied = apply_bench_settings(dir, config);
    if (!applied.ok()) return applied;
    std::string stem = report_stem(side);
    std::error_code ec;
    // If an old report stayed, a game that exited cleanly without writing one could have the
    // earlier run's figures read as its own. The error code is ignored, as a file that isn't there
    // is the usual case.
    fs::remove(dir / (stem + ".json"), ec);
    fs::remove(dir / (stem + "-frames.csv"), ec);
    return applied;
  };
  OSTREL_CO_TRY(in.applied, co_await lib::run_blocking(std::move(job)));
  co_return lib::Status{};
}

// The mods folder of the side's profile, the measuring properties and the tier's pinning.
lib::Task<lib::Status> bench_properties_step(launch::Launch& l, BenchSide& in) {
  const BenchConfig& config = *in.config;
  auto& state = l.state;
  std::error_code ec;
  std::optional<std::string> mods_folder;
  fs::path instance_dir = paths::instances_dir() / l.meta.drop_id;
  // Any other profile leaves mods_folder empty; then no mods folder property is passed to the
  // game.
  if (config.mods_profile == "vanilla_plus_bench") {
    OSTREL_CO_TRY(fs::path dir, vanilla_plus_mods(instance_dir));
    mods_folder = dir.string();
  } else if (config.mods_profile == "gauntlet") {
    fs::path cache = paths::cache_dir() / "bench-mods";
    // The pins are checked before the cache folder is made or anything is downloaded, so a bad pin
    // ends the side early.
    OSTREL_CO_TRY(std::vector<PinDownload> pins, gauntlet_downloads(cache));
    fs::create_directories(cache, ec);
    if (ec) co_return lib::fail(util::io_error(ec));
    std::vector<downloader::DownloadItem> items;
    for (const auto& p : pins)
      items.push_back({p.url, p.destination, p.size, downloader::Digest::sha512(p.sha512), true});
    OSTREL_CO_CHECK(co_await downloader::download_all(std::move(items), instance::progress_callback(l.sink),
                                                      state.http_client, "Benchmark mods"));
    OSTREL_CO_TRY(fs::path dir, gauntlet_mods(instance_dir, cache, paths::cache_dir() / "bench-gauntlet-mods"));
    mods_folder = dir.string();
  }
  // Appended to the command that the arguments step has already built, which is why this step asks
  // for Has::command.
  for (auto& p : bench_properties(in.side, config, in.measure, in.warmup, mods_folder))
    l.command.jvm_args.push_back(std::move(p));
  if (in.tier && in.tier->plan) {
    OSTREL_CO_CHECK(check_tier_mask(*in.tier->plan));
    // Tells the JVM how many processors to size its thread pools for: a plan with four logical
    // processors gives -XX:ActiveProcessorCount=4. The mask below is what confines the process to
    // those cores.
    l.command.jvm_args.push_back(fmt::format("-XX:ActiveProcessorCount={}", in.tier->plan->logical_processors.size()));
    l.command.cpu_affinity = in.tier->plan->mask;
  }
  co_return lib::Status{};
}

// The drop to measure (the one asked for, else the last played), and the sides' labels.
lib::Task<lib::Status> pick_drop_step(launch::Launch& l, const std::optional<std::string>& drop_id, BenchConfig& a,
                                      BenchConfig& b) {
  auto drop = instance::pick_drop(drop_id, l.settings);
  if (!drop) co_return lib::fail(state_error("No Minecraft version is installed yet \u2014 press Play once first."));
  l.drop_id = *drop;
  // Writes through to the driver's own copies, so the phases and the summary later show the
  // filled-in label. A label of nothing but spaces counts as empty.
  for (BenchConfig* c : {&a, &b})
    if (util::trim_unicode_space(c->label).empty()) c->label = describe_settings(*c);
  if (a == b) co_return lib::fail(state_error("Both sides are set to the same thing \u2014 there is nothing to compare."));
  emit_phase(l.state, "setup", "Checking the installation\u2026");
  co_return lib::Status{};
}

// Both sides checked against the account's game folder, and against each other.
lib::Task<lib::Status> check_configs_step(launch::Launch& l, const BenchConfig& a, const BenchConfig& b) {
  // The configurations are captured by reference; that holds because this coroutine waits for the
  // job before it returns.
  auto check_job = [dir = l.game_dir, &a, &b]() -> lib::Status {
    OSTREL_CHECK(validate_config(dir, a));
    OSTREL_CHECK(validate_config(dir, b));
    return check_same_world(a, b);
  };
  auto checked = co_await lib::run_blocking(std::move(check_job));
  co_return checked;
}

// What a run reads before either side: the drop, the sides' labels, the account, its folder, the
// sides checked against it, the instance and the renderer line.
launch::Plan setup_plan(lib::AppState& state, const std::optional<std::string>& drop_id, BenchConfig& a, BenchConfig& b) {
  // The steps keep references to drop_id, a and b, so all three must outlive the running of the
  // plan.
  launch::Step drop{"drop", "setup", launch::Has::settings, launch::Has::drop,
                    [&drop_id, &a, &b](launch::Launch& l) -> lib::Task<lib::Status> {
                      return pick_drop_step(l, drop_id, a, b);
                    }};
  // Needs the game folder, so it stands after the account_folder step. A bad configuration is thus
  // refused before the instance is made ready.
  launch::Step configs{"bench configs", "config", launch::Has::game_dir, launch::Has::nothing,
                       [&a, &b](launch::Launch& l) -> lib::Task<lib::Status> { return check_configs_step(l, a, b); }};
  return {launch::steps::settings(),       std::move(drop),
          launch::steps::fresh_account(),  launch::steps::account_folder(),
          std::move(configs),              launch::steps::instance_ready(launch::play_catalogue(state)),
          launch::steps::renderer()};
}

// The steps of one side, up to its game's start.
launch::Plan side_plan(BenchSide& side) {
  using launch::Has;
  // The settings are written before the game starts, since it reads them at start-up. The
  // properties step stands between arguments, which makes the command it extends, and spawn, which
  // uses it.
  return {{"bench settings", "config", Has::game_dir, Has::nothing,
           [&side](launch::Launch& l) { return bench_settings_step(l, side); }},
          launch::steps::version_details(),
          launch::steps::arguments(),
          {"bench properties", "config", Has::instance | Has::command, Has::nothing,
           [&side](launch::Launch& l) { return bench_properties_step(l, side); }},
          launch::steps::spawn()};
}

// Starts the game, waits for it to close itself, then turns its report into a BenchRun. Failures
// return an error without touching the settings files: putting those back is the driver's task.
lib::Task<lib::Result<BenchRun>> run_bench_side(launch::Launch& l, BenchSide& in) {
  lib::AppState& state = l.state;
  const BenchConfig& config = *in.config;
  auto ex = co_await asio::this_coro::executor;
  // Two waits on one end: the limit's, then the grace after a stop; the game's end fulfils both.
  auto done = lib::Completion<SideEnd>::create(ex);
  auto after_stop = lib::Completion<SideEnd>::create(ex);
  // Set before the plan runs, because the game may end as soon as spawn has started it. An empty
  // exit means the process was lost track of. For side B, emplace replaces side A's handler. The
  // handler shares ownership of both completions, so it may still fire after this coroutine has
  // returned.
  l.on_exit.emplace([done, after_stop](const std::optional<launch::GameExit>& e) {
    SideEnd end{e ? SideEnd::exited : SideEnd::lost, e.value_or(launch::GameExit{})};
    done->set(end);
    after_stop->set(end);
  });
  OSTREL_CO_CHECK(co_await launch::run_plan(l, side_plan(in), fmt::format("benchmark run {}", in.side)));
  // The game outlives a launcher that ends now: the journal names it for the next start.
  if (in.backup)
    if (auto noted = in.backup->note_game(l.pid); !noted.ok())
      std::fprintf(stderr, "ostrel bench: journal — %s\n", noted.error().message.c_str());
  // The mask can only be read back once the process exists. If it can't be confirmed, the game is
  // stopped and given up to 30 seconds to end, so that the driver doesn't restore files under a
  // running game.
  if (in.tier && in.tier->plan) {
    if (auto confirmed = confirm_pinning(static_cast<pid_t>(l.pid), *in.tier); !confirmed.ok()) {
      launch::signal_stop(state.running_games, l.meta.drop_id);
      (void)co_await wait_exit(after_stop, 30s);
      co_return lib::fail(confirmed.error());
    }
  }

  std::uint32_t limit = side_limit_secs(in.measure, in.warmup);
  SideEnd end = co_await wait_exit(done, std::chrono::seconds(limit));
  if (end.kind == SideEnd::timed_out) {
    // The limit has already fulfilled done, so waiting on it again would not wait for the game.
    // after_stop is still open and is set when the game really ends, or after 30 seconds.
    launch::signal_stop(state.running_games, l.meta.drop_id);
    (void)co_await wait_exit(after_stop, 30s);
    co_return lib::fail(state_error(fmt::format(
        "Run {} never finished \u2014 the game was still up after {} minutes and has been stopped. Your settings were "
        "restored.",
        in.side, limit / 60)));
  }
  if (end.kind == SideEnd::lost)
    co_return lib::fail(state_error("Lost track of the benchmark process before it reported."));
  const launch::GameExit* exit = &end.exit;
  // Tested before the exit code, so a stopped run is reported as stopped even when it also left an
  // error code. A missing code counts as a failure.
  if (exit->killed)
    co_return lib::fail(state_error(fmt::format("Run {} was stopped before it finished. Your settings were restored.", in.side)));
  if (!exit->code || *exit->code != 0)
    co_return lib::fail(state_error(fmt::format("Run {} ended with an error (exit code {}). Your settings were restored.",
                                                in.side, exit->code ? std::to_string(*exit->code) : "unknown")));

  // Reached only after exit code 0. The stem must be the one passed to the game in
  // bench_properties and cleared in bench_settings_step; all three get it from report_stem.
  const std::string stem = report_stem(in.side);
  OSTREL_CO_TRY(ReadReport read, read_bench_report(l.game_dir / (stem + ".json"), l.game_dir / (stem + "-frames.csv"),
                                                   in.side, config));
  BenchRun run;
  run.config = config;
  // Moved out; the settings step of the next side assigns a new list.
  run.applied = std::move(in.applied);
  run.stats = frame_stats(read.frames, reported_stalls(read.report));
  run.render_distance = read.report.renderDistance;
  // A 0 in the report counts as not given, and the length asked for stands in. The same goes for
  // measure_secs.
  run.warmup_secs = read.report.warmupSecs ? read.report.warmupSecs : in.warmup;
  run.measure_secs = read.report.measureSecs ? read.report.measureSecs : in.measure;
  run.display = read.report.display;
  co_return run;
}

// Clears the single-run mark on every way out of the driver.
struct RunFlagGuard {
  std::atomic<bool>& flag;
  ~RunFlagGuard() { flag.store(false); }
};

// Keeps both sentences when a side failed and the restore failed as well, so the player learns
// that the settings aren't back.
lib::CommandError joined(const lib::CommandError& first, const lib::CommandError& second) {
  return state_error(lib::fmt_command_error(first) + " " + lib::fmt_command_error(second));
}

}  // namespace

// Nothing asked for gives 60 seconds; otherwise 5 becomes 20, 90 stays 90 and 900 becomes 300.
std::uint32_t clamp_measure_secs(std::optional<std::uint32_t> requested) {
  if (!requested) return 60;
  return std::clamp<std::uint32_t>(*requested, 20, 300);
}

// Leaves seven minutes beyond the measured time for starting, loading and closing. A measure of 60
// with a warm-up of 30 gives 510 seconds, which the time-out message shows as 8 minutes by whole
// division.
std::uint32_t side_limit_secs(std::uint32_t measure, std::uint32_t warmup) { return measure + warmup + 420; }

std::vector<std::string> bench_properties(const std::string& side, const BenchConfig& config, std::uint32_t measure,
                                          std::uint32_t warmup, const std::optional<std::string>& mods_folder) {
  std::vector<std::string> out = {fmt::format("-Dostrel.bench={}", measure),
                                  fmt::format("-Dostrel.bench.warmup={}", warmup),
                                  fmt::format("-Dostrel.bench.out={}", report_stem(side)),
                                  fmt::format("-Dostrel.bench.label={}", side),
                                  fmt::format("-Dostrel.bench.world={}", bench_world_name(config))};
  if (config.scene) out.push_back(fmt::format("-Dostrel.bench.scene={}", *config.scene));
  // Passed only when true: false and unset both leave the property out.
  if (config.fullscreen == true) out.emplace_back("-Dostrel.bench.fullscreen=true");
  if (mods_folder) out.push_back(fmt::format("-Dfabric.modsFolder={}", *mods_folder));
  // The runner waits for the process to end, so the game has to quit by itself; one that stays
  // open runs into the side limit.
  out.emplace_back("-Dostrel.bench.quit=true");
  return out;
}

lib::Task<lib::Result<BenchReport>> run_ab_benchmark(lib::AppState& state, BenchConfig a, BenchConfig b,
                                                     std::optional<std::string> drop_id,
                                                     std::optional<std::string> tier_text,
                                                     std::optional<std::uint32_t> measure_secs) {
  // The start-up restore of a cut run's journal owns the settings files until it is done.
  co_await lib::settings_restored(state);
  // exchange tests and sets in one step, so two calls at once can't both get through. The guard is
  // made only after this test; made earlier, a refused call would clear the mark of the run in
  // progress.
  if (state.benchmark_running.exchange(true))
    co_return lib::fail(state_error("A benchmark is already running \u2014 wait for it to finish."));
  RunFlagGuard flag{state.benchmark_running};
  if (state.running_games.any_running())
    co_return lib::fail(state_error(
        "Close the game first \u2014 a benchmark needs the PC to itself, and it launches the game on its own."));
  const std::uint32_t measure = clamp_measure_secs(measure_secs);
  // No tier given means high. Dereferencing tier_text in the error below is sound, because the
  // default text parses and only a given one can fail.
  auto tier = parse_tier(tier_text.value_or("high"));
  if (!tier)
    co_return lib::fail(state_error(fmt::format("'{}' is not a hardware tier \u2014 pick one of high, mid, low, ultra-low",
                                                util::ascii_lower(util::trim_ascii(*tier_text)))));
  launch::Launch l(state, {});
  OSTREL_CO_CHECK(co_await launch::run_plan(l, setup_plan(state, drop_id, a, b), "benchmark setup"));
  // Filled by the setup plan's drop step; the references below point into l, which lives to the
  // end of this function.
  const std::optional<std::string> drop = l.drop_id;
  const fs::path& game_dir = l.game_dir;
  const instance::InstanceMeta& meta = l.meta;
  // Side A's name serves for both, since setup has passed check_same_world.
  const std::string world = bench_world_name(a);
  // The renderer line of options.txt and the world, for the caveats.
  auto facts_job = [&game_dir, &world] {
    std::error_code ec;
    return std::pair(renderer_text(instance::read_backend_preference(game_dir)),
                     !fs::exists(game_dir / "saves" / world / "level.dat", ec));
  };
  OSTREL_CO_TRY(const auto facts, co_await lib::run_blocking(std::move(facts_job)));
  const std::string& renderer = facts.first;
  const bool world_missing = facts.second;

  // A journal the start-up restore could not finish (its game would not end, a file would not be
  // written) still holds the player's own files: it is tried once more, and while it stays a new
  // backup would save a side's leftovers over it.
  auto leftover_job = [] {
    std::error_code ec;
    if (fs::exists(backup_journal_path(), ec)) restore_pending_backup(backup_journal_path(), paths::instances_dir());
    // Success is judged by the journal being gone, not by what the restore call returned.
    return lib::Result<bool>(fs::exists(backup_journal_path(), ec));
  };
  OSTREL_CO_TRY(const bool leftover, co_await lib::run_blocking(std::move(leftover_job)));
  if (leftover)
    co_return lib::fail(state_error(
        "Your settings from the last benchmark aren't back yet \u2014 close any game it left open, then try again."));
  // Must come before side A writes its settings, and after the leftover check above, as it uses
  // the same journal path.
  OSTREL_CO_TRY(SettingsBackup backup, backup_settings(collect_settings_files(game_dir), backup_journal_path()));
  OSTREL_CO_TRY(std::unique_ptr<bench_tier::TierGuard> guard,
                co_await bench_tier::apply_tier_job(*tier, jre::javaw_path(meta.java_component).string()));
  if (*tier != bench_tier::HardwareTier::high) {
    std::fprintf(stderr, "ostrel bench: %s\n", bench_tier::describe_affinity(guard->snapshot()).c_str());
    emit_phase(state, "setup", fmt::format("Simulating {} hardware\u2026", bench_tier::tier_name(*tier)));
  }

  BenchSide side{"A", &a, measure, warmup_secs, guard.get(), {}, &backup};
  // Placeholders until the runs assign them. Their empty text isn't shown: if side A fails, units
  // carries A's error and run_b is not looked at.
  lib::Result<BenchRun> run_a = lib::fail(state_error(""));
  lib::Result<BenchRun> run_b = lib::fail(state_error(""));
  emit_phase(state, "run_a", fmt::format("Run A \u2014 {} \u2014 is playing\u2026", a.label));
  run_a = co_await run_bench_side(l, side);
  lib::Status units = run_a.ok() ? lib::Status{} : lib::Status(lib::fail(run_a.error()));
  // Side B must start from the player's own files; without this restore it would inherit whatever
  // A changed and B doesn't set. If it fails, B is not played.
  if (units.ok()) units = backup.restore();
  if (units.ok()) {
    emit_phase(state, "run_b", fmt::format("Run B \u2014 {} \u2014 is playing\u2026", b.label));
    side.side = "B";
    side.config = &b;
    run_b = co_await run_bench_side(l, side);
    if (!run_b.ok()) units = lib::fail(run_b.error());
  }
  emit_phase(state, "restoring", "Putting your settings back\u2026");
  // Runs whether or not the sides succeeded, and before any return below.
  lib::Status final_restore = backup.final_restore();
  // Moves the guard away, so it may be called once on each path, and nothing may read the guard
  // afterwards.
  auto release = [&]() -> lib::Task<void> { co_await bench_tier::release_tier_job(std::move(guard)); };
  if (!units.ok()) {
    co_await release();
    if (!final_restore.ok()) co_return lib::fail(joined(units.error(), final_restore.error()));
    co_return lib::fail(units.error());
  }
  if (!final_restore.ok()) {
    co_await release();
    co_return lib::fail(final_restore.error());
  }
  emit_phase(state, "analyzing", "Working out the difference\u2026");
  // Both results can be dereferenced from here on, because units is ok only when both runs
  // succeeded.
  if (auto w = check_window_sizes(*run_a, *run_b); !w.ok()) {
    co_await release();
    co_return lib::fail(w.error());
  }
  BenchReport report;
  report.delta = compute_delta(run_a->stats, run_b->stats, a.label, b.label);
  report.id = unix_ms();
  report.caveats = collect_caveats({world_missing, renderer, world, a.mods_profile == "gauntlet",
                                    static_cast<int>(*tier), run_a->stats.segment_avg_fps.size(),
                                    run_a->stats.stalls_discarded, run_b->stats.segment_avg_fps.size(),
                                    run_b->stats.stalls_discarded});
  // Taken while the guard is still held; release below empties it.
  report.tier = guard->snapshot();
  report.drop_id = *drop;
  report.renderer = renderer;
  report.measure_secs = measure;
  // Moved only now, as the delta and the caveats above read the stats.
  report.a = std::move(*run_a);
  report.b = std::move(*run_b);
  serialize_result(report);
  co_await release();
  co_return report;
}

}  // namespace bench

namespace bench::cmd {

// Passes no tier, so a benchmark started by this command runs as high. A failed run returns its
// error in place of a reply.
lib::Task<lib::CommandResult> bench_ab_run(lib::CommandContext ctx) {
  analytics::track(ctx.state->subsystem<analytics::Analytics>(), "feature.use", {{"id", "benchmark"}});
  bench::BenchConfig a = ctx.args.typed<bench::BenchConfig>("configA");
  bench::BenchConfig b = ctx.args.typed<bench::BenchConfig>("configB");
  OSTREL_CO_TRY(bench::BenchReport report,
                co_await bench::run_ab_benchmark(*ctx.state, std::move(a), std::move(b), ctx.args.opt_str("dropId"),
                                                 std::nullopt, ctx.args.opt_u32("measureSecs")));
  co_return lib::Reply(bench::report_json(report));
}

}  // namespace bench::cmd

namespace bench {

// The keys and types here must match what bench_ab_run reads from its arguments. The two
// configurations are records and get the reader for BenchConfig; the other two arguments may be
// left out.
std::vector<lib::CommandRow> runner_command_rows() {
  return {{.name = "bench_ab_run",
           .args = {{.key = "dropId", .type = lib::ArgType::opt_string},
                    {.key = "configA", .type = lib::ArgType::record, .read = &read_record_bench_config},
                    {.key = "configB", .type = lib::ArgType::record, .read = &read_record_bench_config},
                    {.key = "measureSecs", .type = lib::ArgType::opt_u32}},
           .body = lib::TaskBody{&cmd::bench_ab_run}}};
}

}  // namespace bench
