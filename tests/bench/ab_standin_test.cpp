// The A/B benchmark through the stand-in game and the in-game mod this build carries: the launcher
// installs the drop whose client jar is the stand-in, starts it for each side as it starts the game
// (class path, the loader's main class, the mods folder in -Dfabric.modsFolder), the mod's own
// benchmark driver measures and writes its report and frames file, and the launcher compares what
// the mod wrote. The stand-in runs on its frame clock: a side's frames last one frame at the
// frame-rate limit the side's settings gave it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>

#include "ab_fixture.hpp"
#include "fake_game.hpp"
#include "paths/paths.hpp"
#include "play_calls.hpp"
#include "support/wait.hpp"

namespace fs = std::filesystem;

namespace {

// What the in-game mod's dependencies ask of the runtime.
constexpr int kModJavaFeature = 25;

using ab_fixture::bytes_of;
using ab_fixture::put;

lib::AppState& state() { return launch_test::play_state(); }

fs::path scratch() { return fs::temp_directory_path() / ("ostrel-bench-standin-" + std::to_string(::getpid())); }

// The drop served with the stand-in as its client jar and its loader's main class, the runtime's
// java the JDK with the stand-in's own properties (kept running until the mod stops it, on the
// frame clock, the product service left alone). Returns the per-account game folder.
fs::path install_standin_drop(const fakes::game::Jdk& jdk) {
  drop_fixture::Options options;
  options.client_jar = bytes_of(OSTREL_STANDIN_JAR);
  options.loader_main_class = "dev.ostrel.standin.loader.Main";
  options.java_program = fakes::game::java_forwarder(
      jdk, {"-Dstandin.hang=true", "-Dstandin.frameClock=true", "-Dostrel.presence=off"});
  options.extra_game_args = {"--gameDir", "${game_directory}"};
  return ab_fixture::install(state, scratch(), options);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BenchAbStandin, TheLauncherComparesWhatTheModsOwnDriverMeasuredInTheStandinGame) {
  auto found = fakes::game::find_jdk(kModJavaFeature);
  if (!found) GTEST_SKIP() << "skipped: no JDK \xE2\x89\xA5 25 under /usr/lib/jvm (the in-game mod needs java >=25)";
  ASSERT_TRUE(fs::exists(OSTREL_STANDIN_JAR)) << OSTREL_STANDIN_JAR;
  const fs::path game_dir = install_standin_drop(*found);
  // The mod in the instance is the one this build made.
  const fs::path mods = paths::instances_dir() / drop_fixture::kDrop / "mods";
  ASSERT_TRUE(fs::exists(mods / "ostrel-mod.jar"));
  EXPECT_EQ(bytes_of(mods / "ostrel-mod.jar"), bytes_of(OSTREL_MOD_JAR));
  // The player's options, with bytes a rewrite would not keep; each side runs with its own.
  const std::string options = "version:4671\r\nmaxFps:120\r\nrenderDistance:16\r\nlang:fr_fr\r\n# \xC3\xA9";
  put(game_dir / "options.txt", options);

  auto running = support::start_call(state(), "bench_ab_run", R"({"dropId": "26.1", "measureSecs": 20,
    "configA": {"label": "Capped at 20", "max_fps": 20, "render_distance": 8},
    "configB": {"label": "Capped at 40", "max_fps": 40, "render_distance": 8}})");
  ASSERT_TRUE(support::wait_until(
      [&] { return running.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }))
      << "the benchmark did not end";
  auto outcome = running.get();
  ASSERT_TRUE(outcome.resolved) << outcome.body;
  auto report = nlohmann::json::parse(outcome.body);

  struct Side {
    const char* key;
    const char* label;
    double fps;
    const char* frame_nanos;
  };
  for (const Side& side : {Side{"a", "A", 20.0, "50000000"}, Side{"b", "B", 40.0, "25000000"}}) {
    SCOPED_TRACE(side.label);
    const std::string stem = std::string("ostrel-bench-ab-") + side.key;
    // What the mod wrote: its report for this side, naming its frames file, and one frame time a line.
    ASSERT_TRUE(fs::exists(game_dir / (stem + ".json")));
    auto mod_report = nlohmann::json::parse(bytes_of(game_dir / (stem + ".json")));
    EXPECT_EQ(mod_report["label"], side.label);
    EXPECT_EQ(mod_report["framesFile"], stem + "-frames.csv");
    EXPECT_EQ(mod_report["avgFps"], side.fps);
    const auto frames = lines_of(bytes_of(game_dir / (stem + "-frames.csv")));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "frameNanos");
    EXPECT_EQ(std::count(frames.begin() + 1, frames.end(), side.frame_nanos),
              static_cast<std::ptrdiff_t>(frames.size() - 1));
    EXPECT_EQ(frames.size() - 1, static_cast<std::size_t>(20 * side.fps)) << "20 s of frames at the limit";
    EXPECT_EQ(mod_report["frames"], frames.size() - 1);

    // What the launcher made of it.
    const auto& run = report[side.key];
    EXPECT_EQ(run["stats"]["frames"], frames.size() - 1);
    EXPECT_EQ(run["stats"]["avg_fps"], side.fps);
    EXPECT_EQ(run["stats"]["stalls_discarded"], 0);
    EXPECT_EQ(run["render_distance"], 8) << "the render distance the game ran with, as the mod reported it";
    EXPECT_EQ(run["measure_secs"], mod_report["measureSecs"]);
    EXPECT_EQ(run["warmup_secs"], mod_report["warmupSecs"]);
    EXPECT_EQ(run["display"]["widthAtMeasure"], mod_report["display"]["widthAtMeasure"]);
    EXPECT_EQ(run["display"]["widthAtMeasure"], 1920);
  }
  EXPECT_EQ(report["delta"]["avg_fps_delta"], 20.0);
  EXPECT_EQ(report["delta"]["avg_fps_percent"], 100.0);
  EXPECT_EQ(report["delta"]["verdict"], "b_faster");
  EXPECT_EQ(bytes_of(game_dir / "options.txt"), options) << "the player's options come back byte for byte";
}

}  // namespace
