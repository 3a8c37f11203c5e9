// The A/B benchmark end to end from an empty data folder: the drop installed from the fakes, both
// sides run through the fake game on a JDK >= 24 (which writes the in-game mod's report and
// frames file), the player's settings files put back byte for byte, and a run cut short between
// the sides put back at the next start.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "ab_fixture.hpp"
#include "auth/store.hpp"
#include "bench/backup.hpp"
#include "bench/runner.hpp"
#include "bench_tier/tier.hpp"
#include "commands/app_state.hpp"
#include "commands/settings_restore.hpp"
#include "foreign_installs.hpp"
#include "lib/boot_tasks.hpp"
#include "drop_fixture.hpp"
#include "fake_game.hpp"
#include "fakes.hpp"
#include "prepare/prepare.hpp"
#include "prepare/sink.hpp"
#include "launch/play.hpp"
#include "launch_helpers.hpp"
#include "paths/paths.hpp"
#include "play_calls.hpp"
#include "settings/file.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

using ab_fixture::bytes_of;
using ab_fixture::put;

fs::path scratch() { return fs::temp_directory_path() / ("ostrel-bench-run-" + std::to_string(::getpid())); }

lib::AppState& state() { return launch_test::play_state(); }
using launch_test::call;

// The drop served, the runtime's java a JDK, one signed-in account; the per-account game folder.
fs::path install(const fakes::game::Jdk& jdk) {
  drop_fixture::Options options;
  options.client_jar = bytes_of(fakes::game::game_jar());
  options.loader_jar = bytes_of(fakes::game::loader_jar());
  options.java_program = fakes::game::java_forwarder(jdk);
  return ab_fixture::install(state, scratch(), options);
}

// The game's scenario for every start of this test (the launcher's environment reaches the game).
void scenario(const std::vector<std::string>& lines) {
  fs::create_directories(scratch());
  setenv(fakes::game::kScenarioVariable, fakes::game::write_scenario(scratch() / "scenario.txt", lines).c_str(), 1);
}

// One side's frames line: `count` frames of `nanos`, then the rest.
std::string frames_line(const std::string& label, std::size_t count, const std::string& nanos,
                        const std::string& rest = "") {
  std::string line = "bench " + label;
  for (std::size_t i = 0; i < count; ++i) line += " " + nanos;
  return rest.empty() ? line : line + " " + rest;
}

// The player's own settings, with bytes a rewrite would not keep (CRLF, no final LF, non-ASCII).
const std::map<std::string, std::string>& player_files() {
  static const std::map<std::string, std::string> files = {
      {"options.txt", "version:4671\r\nmaxFps:120\r\nrenderDistance:16\r\nenableVsync:true\r\nlang:fr_fr\r\n# é"},
      {"config/iris.properties", "# mine\nenableShaders=false\nshaderPack=\n"},
      {"config/ostrel/features.json", "{ \"modules\": { \"perf\": { \"options\": { \"perfTweaks\": \"false\" } } }, \"x\": 1 }"},
  };
  return files;
}

void seed_player_files(const fs::path& game_dir) {
  for (const auto& [name, bytes] : player_files()) put(game_dir / name, bytes);
}

// Every file of the player's set that differs from what they had (or exists though it did not).
std::vector<std::string> changed_files(const fs::path& game_dir) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : player_files())
    if (!fs::exists(game_dir / name) || bytes_of(game_dir / name) != bytes) out.push_back(name);
  for (const char* other : {"config/sodium-options.json", "config/dynamic_fps.json", "config/DistantHorizons.toml"})
    if (fs::exists(game_dir / other)) out.push_back(other);
  return out;
}

std::vector<std::string> strings(const nlohmann::json& a) {
  std::vector<std::string> out;
  for (const auto& v : a) out.push_back(v.get<std::string>());
  return out;
}

// The benchmark properties of a start in their order, and whatever follows the last of them.
std::vector<std::string> bench_flags(const nlohmann::json& record) {
  std::vector<std::string> out;
  for (const auto& a : strings(record["input_arguments"]))
    if (a.rfind("-Dostrel.bench", 0) == 0 || a.rfind("-XX:ActiveProcessorCount", 0) == 0) out.push_back(a);
  return out;
}

std::vector<std::string> phases(launch_test::Events& events) {
  std::vector<std::string> out;
  for (const auto& e : events.named("bench://phase"))
    out.push_back(e.payload["phase"].get<std::string>() + " / " + e.payload["detail"].get<std::string>());
  return out;
}

// Waits for the file, giving up when the benchmark ended first.
bool wait_for_file(const fs::path& p, const std::future<lib::Outcome>& running) {
  support::wait_until([&] {
    return fs::exists(p) || running.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
  });
  return fs::exists(p);
}

std::size_t history_size() {
  auto h = call("bench_ab_history", "{}");
  EXPECT_TRUE(h.resolved) << h.body;
  return nlohmann::json::parse(h.body).size();
}

TEST(BenchAbRun, TwoSidesThroughTheGameAndTheSettingsComeBackEvenAfterACutRun) {
  FAKES_REQUIRE_JDK(jdk);
  const fs::path game_dir = install(jdk);
  seed_player_files(game_dir);
  const fs::path at_b = scratch() / "side-b-started", go_b = scratch() / "side-b-go";
  fs::remove(at_b);
  fs::remove(go_b);
  // Side A draws 20 ms frames (50 fps); side B 10 ms frames (100 fps) with a frame of exactly
  // 1 s after every 199, which the mod counts as a stall and leaves out of the frames file.
  scenario({frames_line("A", 1, "20000000"), frames_line("B", 199, "10000000", "1000000000"),
            "label B write " + at_b.string() + " started", "label B wait-file " + go_b.string(), "exit 0"});
  const std::size_t history_before = history_size();

  launch_test::Events events(state());
  auto running = std::async(std::launch::async, [] {
    return call("bench_ab_run", R"({"dropId": "26.1", "measureSecs": 20,
      "configA": {"label": "Capped", "max_fps": 60, "render_distance": 8},
      "configB": {"label": "", "max_fps": 240, "perf_tweaks": true}})");
  });

  // What a launcher killed during side B leaves behind: side B's settings applied and the journal.
  if (!wait_for_file(at_b, running)) FAIL() << "side B never started: " << running.get().body;
  const fs::path journal = bench::backup_journal_path();
  ASSERT_TRUE(fs::exists(journal));
  std::map<fs::path, std::string> left_behind = {{journal, bytes_of(journal)}};
  for (const auto& f : bench::collect_settings_files(game_dir))
    if (fs::exists(f)) left_behind[f] = bytes_of(f);
  EXPECT_NE(bytes_of(game_dir / "options.txt").find("maxFps:240"), std::string::npos);
  EXPECT_FALSE(changed_files(game_dir).empty()) << "side B runs with its own settings";
  put(go_b, "go");

  auto outcome = running.get();
  ASSERT_TRUE(outcome.resolved) << outcome.body;
  auto report = nlohmann::json::parse(outcome.body);

  // Both sides started the game, A first, each with its benchmark properties in order.
  auto record_a = nlohmann::json::parse(bytes_of(game_dir / "fake-launch-A.json"));
  auto record_b = nlohmann::json::parse(bytes_of(game_dir / "fake-launch-B.json"));
  EXPECT_NE(record_a["pid"], record_b["pid"]);
  for (const auto& [record, side] : {std::pair{record_a, std::string("a")}, std::pair{record_b, std::string("b")}})
    EXPECT_EQ(bench_flags(record),
              (std::vector<std::string>{"-Dostrel.bench=20", "-Dostrel.bench.warmup=25",
                                        "-Dostrel.bench.out=ostrel-bench-ab-" + side,
                                        "-Dostrel.bench.label=" + std::string(1, static_cast<char>(side[0] - 32)),
                                        "-Dostrel.bench.world=ostrel-bench", "-Dostrel.bench.quit=true"}));
  const std::string label_b = report["b"]["config"]["label"];
  EXPECT_FALSE(label_b.empty()) << "an empty label becomes the side's description";
  EXPECT_EQ(phases(events), (std::vector<std::string>{"setup / Checking the installation\u2026",
                                                      "run_a / Run A \u2014 Capped \u2014 is playing\u2026",
                                                      "run_b / Run B \u2014 " + label_b + " \u2014 is playing\u2026",
                                                      "restoring / Putting your settings back\u2026",
                                                      "analyzing / Working out the difference\u2026"}));

  // The report: the frames of each side, the stalls as the mod counted them, the delta B - A.
  EXPECT_EQ(report["drop_id"], "26.1");
  EXPECT_EQ(report["measure_secs"], 20);
  EXPECT_EQ(report["a"]["stats"]["frames"], 1000);
  EXPECT_EQ(report["a"]["stats"]["avg_fps"], 50.0);
  EXPECT_EQ(report["a"]["stats"]["stalls_discarded"], 0);
  EXPECT_EQ(report["b"]["stats"]["frames"], 7 * 199);
  EXPECT_EQ(report["b"]["stats"]["avg_fps"], 100.0);
  EXPECT_EQ(report["b"]["stats"]["stalls_discarded"], 7) << "a frame of exactly 1 s is a stall";
  EXPECT_EQ(report["delta"]["avg_fps_delta"], 50.0);
  EXPECT_EQ(report["delta"]["avg_fps_percent"], 100.0);
  EXPECT_EQ(report["delta"]["verdict"], "b_faster");
  const auto caveats = strings(report["caveats"]);
  auto mentions = [&](const std::string& part) {
    return std::any_of(caveats.begin(), caveats.end(), [&](const std::string& c) { return c.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("The benchmark world did not exist yet"));
  EXPECT_TRUE(mentions("7 frames took longer than a second")) << "side B's stalls, as the mod counted them";
  EXPECT_EQ(history_size(), history_before + 1);

  // The player's files are theirs again, byte for byte, and the journal is gone.
  EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(journal));

  // The cut run: what it left is put back at the next start, and its journal removed.
  for (const auto& [path, bytes] : left_behind) put(path, bytes);
  EXPECT_FALSE(changed_files(game_dir).empty());
  bench::restore_pending_backup(journal, paths::instances_dir());
  EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(journal));
}

// Runs the driver itself (the command passes no tier) on the state's runtime.
lib::Result<bench::BenchReport> run_with_tier(const std::string& tier, bench::BenchConfig a, bench::BenchConfig b) {
  auto done = std::make_shared<std::promise<lib::Result<bench::BenchReport>>>();
  auto result = done->get_future();
  state().runtime().spawn(
      [](std::shared_ptr<std::promise<lib::Result<bench::BenchReport>>> p, std::string t, bench::BenchConfig ca,
         bench::BenchConfig cb) -> lib::Task<void> {
        p->set_value(co_await bench::run_ab_benchmark(state(), std::move(ca), std::move(cb), std::string("26.1"), t, 20));
      }(done, tier, std::move(a), std::move(b)),
      "bench test");
  return result.get();
}

// Whether this process may put a thread on processor 0 alone: processor 0 is in its own set (a
// run pinned elsewhere leaves it out, and the launcher never widens the set) and nothing forbids
// it (a container may).
bool may_use_cpu0_alone() {
  cpu_set_t own;
  CPU_ZERO(&own);
  if (sched_getaffinity(0, sizeof own, &own) != 0 || !CPU_ISSET(0, &own)) return false;
  bool ok = false;
  std::thread([&ok] {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    ok = pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
  }).join();
  return ok;
}

TEST(BenchAbRun, ATierSideStartsTheGameOnTheTiersProcessors) {
  FAKES_REQUIRE_JDK(jdk);
  if (!may_use_cpu0_alone()) GTEST_SKIP() << "skipped: this process may not run on processor 0 alone";
  const fs::path game_dir = install(jdk);
  scenario({frames_line("A", 1, "20000000"), frames_line("B", 1, "25000000"), "exit 0"});
  bench::BenchConfig a, b;
  a.label = "Near";
  a.render_distance = 8;
  b.label = "Far";
  b.render_distance = 16;
  const auto ours = bench_tier::read_process_affinity(::getpid());
  // Two cores without SMT: the ultra-low tier takes the first core's processor, 0.
  auto report = run_with_tier(" Ultra-Low ", a, b);
  ASSERT_TRUE(report.ok()) << report.error().message;
  for (const char* side : {"A", "B"}) {
    auto record = nlohmann::json::parse(bytes_of(game_dir / (std::string("fake-launch-") + side + ".json")));
    EXPECT_EQ(record["cpus_allowed"], "0") << side;
    auto flags = bench_flags(record);
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.back(), "-XX:ActiveProcessorCount=1") << "after the quit property";
    EXPECT_EQ(flags[flags.size() - 2], "-Dostrel.bench.quit=true");
  }
  EXPECT_EQ(report->tier.tier, "ultra-low");
  EXPECT_EQ(report->tier.affinity_requested_hex, "0x1");
  EXPECT_EQ(report->tier.affinity_mask_hex, "0x1");
  EXPECT_EQ(report->tier.logical_processors, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(report->delta.avg_fps_delta, -10.0);
  EXPECT_EQ(bench_tier::read_process_affinity(::getpid()), ours) << "the launcher itself stays unpinned";
}

TEST(BenchAbRun, AGameWhoseEndCannotBeWaitedForIsLostTrackOf) {
  FAKES_REQUIRE_JDK(jdk);
  const fs::path game_dir = install(jdk);
  seed_player_files(game_dir);
  const fs::path go = scratch() / "side-a-go";
  fs::remove(go);
  fs::remove(game_dir / "fake-launch-A.json");
  scenario({frames_line("A", 1, "20000000"), "wait-file " + go.string(), "exit 0"});
  launch_test::Events events(state());
  auto running = std::async(std::launch::async, [] {
    return call("bench_ab_run", R"({"dropId": "26.1", "measureSecs": 20,
      "configA": {"label": "A", "max_fps": 30}, "configB": {"label": "B", "max_fps": 90}})");
  });
  // Once the game runs, SIGCHLD is ignored: the system then reaps the game itself at its end, so
  // no exit status ever reaches the launcher's watch.
  if (!wait_for_file(game_dir / "fake-launch-A.json", running)) FAIL() << "side A never started: " << running.get().body;
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
  put(go, "go");
  auto outcome = running.get();
  ::sigaction(SIGCHLD, &previous, nullptr);
  ASSERT_FALSE(outcome.resolved);
  EXPECT_NE(outcome.body.find("Lost track of the benchmark process before it reported."), std::string::npos)
      << outcome.body;
  auto seen = phases(events);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].substr(0, 5), "run_a");
  EXPECT_EQ(seen[2].substr(0, 9), "restoring");
  EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{});
}

// What a launcher that ended during side B leaves: the journal of the player's own files naming
// side B's game, side B's settings in the files, and that game still running. The game (a
// process group of its own, as the launcher starts it) holds when it is told to end until `go`
// exists, then writes side B's options again as it quits, as the game does.
struct CutRun {
  pid_t game = -1;
  fs::path go;
  CutRun(const fs::path& game_dir, const fs::path& scratch_dir) : go(scratch_dir / "left-game-go") {
    const fs::path ready = scratch_dir / "left-game-ready";
    fs::remove(go);
    fs::remove(ready);
    const std::string side_b = "maxFps:240\r\nrenderDistance:2\r\n";
    game = ::fork();
    if (game == 0) {
      ::setpgid(0, 0);
      ::execl("/bin/sh", "sh", "-c",
              // Each wait has a ceiling far above the test's (10 minutes), so a failed test leaves
              // nothing running for good.
              "trap 'i=0; while [ ! -e \"$3\" ] && [ $i -lt 30000 ]; do sleep 0.02; i=$((i+1)); done; "
              "printf \"$4\" > \"$1\"; exit 0' TERM; : > \"$2\"; i=0; while [ $i -lt 600 ]; do sleep 1; i=$((i+1)); done",
              "sh", (game_dir / "options.txt").c_str(), ready.c_str(), go.c_str(), side_b.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    EXPECT_TRUE(support::wait_until([&] { return fs::exists(ready); }));
    // The journal as the run wrote it once side B's game had started. Dropping the backup at the
    // end of the block puts the player's files back and removes the journal; the journal and side
    // B's settings are then put in place again, as a launcher that ended during side B left them.
    std::string journal;
    {
      auto backup = bench::backup_settings(bench::collect_settings_files(game_dir), bench::backup_journal_path());
      EXPECT_TRUE(backup.ok() && backup->note_game(static_cast<std::uint32_t>(game)).ok());
      journal = bytes_of(bench::backup_journal_path());
    }
    put(bench::backup_journal_path(), journal);
    put(game_dir / "options.txt", side_b);
    put(game_dir / "config" / "sodium-options.json", "{\"side\": \"B\"}");
  }
  ~CutRun() {
    put(go, "go");
    ::kill(-game, SIGKILL);
    ::waitpid(game, nullptr, 0);
  }
};

// The restore at start ends a cut run's game (which holds until the test lets it go) and puts the
// player's files back. A benchmark, a Play and a settings import asked meanwhile wait for it:
// none backs up, starts with or writes over side B's leftovers, and the restore touches nothing
// they did; the player's files are theirs byte for byte afterwards (the import's own change
// aside).
TEST(BenchAbRun, TheRestoreAtStartGoesFirst) {
  FAKES_REQUIRE_JDK(jdk);
  const fs::path game_dir = install(jdk);
  fakes::foreign::official_install(std::getenv("HOME"));  // the player's official launcher folder
  const fs::path seen = game_dir / "options-at-start.txt";
  const std::string player_options = player_files().at("options.txt");
  struct Case {
    const char* what;
    std::vector<std::string> scenario;
    std::function<lib::Outcome()> ask;
    std::function<void()> check;
  } cases[] = {
      {"a benchmark",
       {frames_line("A", 1, "20000000"), frames_line("B", 1, "10000000"), "exit 0"},
       [] {
         return call("bench_ab_run", R"({"dropId": "26.1", "measureSecs": 20,
           "configA": {"label": "A", "max_fps": 60}, "configB": {"label": "B", "max_fps": 240}})");
       },
       [&] { EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{}); }},
      {"a Play",
       {"copy options.txt options-at-start.txt", "exit 0"},
       [&] {
         launch_test::Events events(state());
         auto played = call("play", R"({"dropId": "26.1"})");
         if (played.resolved) EXPECT_FALSE(events.wait_for("game://exit").is_null());
         return played;
       },
       [&] {
         EXPECT_EQ(bytes_of(seen), player_options) << "the game started with the player's options";
         EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{});
       }},
      {"a settings import",
       {"exit 0"},
       [] { return call("import_settings", R"({"dropId": "26.1", "options": true, "servers": false, "packs": false, "worlds": false})"); },
       [&] {
         EXPECT_NE(bytes_of(game_dir / "options.txt").find("fov:0.25"), std::string::npos) << "the import's options stay";
         EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{"options.txt"}) << "and nothing else changed";
       }},
  };
  auto& gate = state().subsystem<lib::SettingsRestoreGate>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seed_player_files(game_dir);
    fs::remove(seen);
    scenario(c.scenario);
    CutRun cut(game_dir, scratch());
    ASSERT_TRUE(fs::exists(bench::backup_journal_path()));

    lib::spawn_settings_restore(state());
    ASSERT_TRUE(gate.closed());
    auto asked = std::async(std::launch::async, c.ask);
    // The command waits at the gate while the left game holds; only then is the game let go.
    EXPECT_TRUE(support::wait_until([&] { return gate.waiting() >= 1 || !gate.closed(); }));
    put(cut.go, "go");
    auto outcome = asked.get();
    EXPECT_TRUE(outcome.resolved) << outcome.body;
    EXPECT_FALSE(gate.closed());
    c.check();
    EXPECT_FALSE(fs::exists(bench::backup_journal_path()));
  }
}

// A journal the start-up restore could not finish stays the player's only copy of their files: a
// benchmark tries it once more and, while it still cannot be put back, refuses to start instead
// of saving a new backup over it.
TEST(BenchAbRun, AJournalThatCannotBePutBackStopsTheNextRun) {
  FAKES_REQUIRE_JDK(jdk);
  const fs::path game_dir = install(jdk);
  seed_player_files(game_dir);
  // Nothing can be written below options.txt, a file: the restore fails, as root too.
  const fs::path blocked = game_dir / "options.txt" / "under-a-file";
  const std::string journal = R"({"files":[{"path":")" + blocked.string() + R"(","content":"eA=="}]})";
  put(bench::backup_journal_path(), journal);
  auto outcome = call("bench_ab_run", R"({"dropId": "26.1", "measureSecs": 20,
    "configA": {"label": "A", "max_fps": 60}, "configB": {"label": "B", "max_fps": 240}})");
  EXPECT_FALSE(outcome.resolved);
  EXPECT_NE(outcome.body.find("Your settings from the last benchmark aren't back yet \u2014 close any game it left open, "
                              "then try again."),
            std::string::npos)
      << outcome.body;
  EXPECT_EQ(bytes_of(bench::backup_journal_path()), journal) << "kept for a later start";
  EXPECT_EQ(changed_files(game_dir), std::vector<std::string>{}) << "no side ran";
  fs::remove(bench::backup_journal_path());
}

}  // namespace
