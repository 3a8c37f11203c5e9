// The driver's refusals before anything is touched, and the properties a side starts with.
#include <gtest/gtest.h>

#include "bench/runner.hpp"
#include "block_on.hpp"
#include "instance/meta.hpp"
#include "test_state.hpp"

using bench::BenchConfig;

// The lists are compared as vectors, so the order counts as much as the content. The label
// property carries the side's letter, which in lower case also ends the output folder's name.
TEST(BenchRunner, PropertiesInTheOrderTheGameReadsThem) {
  BenchConfig plain;
  EXPECT_EQ(bench::bench_properties("A", plain, 60, 25, std::nullopt),
            (std::vector<std::string>{"-Dostrel.bench=60", "-Dostrel.bench.warmup=25", "-Dostrel.bench.out=ostrel-bench-ab-a",
                                      "-Dostrel.bench.label=A", "-Dostrel.bench.world=ostrel-bench",
                                      "-Dostrel.bench.quit=true"}));
  BenchConfig full;
  full.scene = "hard";
  full.fullscreen = true;
  // The profile switches the world to ostrel-gauntlet. The mods folder is not worked out from it
  // here but passed in by the caller.
  full.mods_profile = "gauntlet";
  auto props = bench::bench_properties("B", full, 300, 25, std::string("/cache/bench-gauntlet-mods"));
  EXPECT_EQ(props, (std::vector<std::string>{"-Dostrel.bench=300", "-Dostrel.bench.warmup=25",
                                             "-Dostrel.bench.out=ostrel-bench-ab-b", "-Dostrel.bench.label=B",
                                             "-Dostrel.bench.world=ostrel-gauntlet", "-Dostrel.bench.scene=hard",
                                             "-Dostrel.bench.fullscreen=true",
                                             "-Dfabric.modsFolder=/cache/bench-gauntlet-mods",
                                             "-Dostrel.bench.quit=true"}));
  // Seven are the six basic properties plus the scene: fullscreen set to false adds nothing, just
  // like leaving it unset, and without a folder there is no modsFolder line.
  full.fullscreen = false;
  EXPECT_EQ(bench::bench_properties("B", full, 60, 25, std::nullopt).size(), 7u);

  // Unset means 60 seconds. Given values are held between 20 and 300, so 0 becomes 20 and the
  // largest 32-bit number becomes 300.
  struct Case {
    std::optional<std::uint32_t> in;
    std::uint32_t out;
  } cases[] = {{std::nullopt, 60}, {0, 20}, {19, 20}, {20, 20}, {300, 300}, {301, 300}, {4294967295u, 300}};
  for (auto c : cases) EXPECT_EQ(bench::clamp_measure_secs(c.in), c.out);
  // 505 is 60 + 25 plus 420 to spare. The same margin over 300 + 25 gives 745 seconds, which whole
  // minutes cut to 12.
  EXPECT_EQ(bench::side_limit_secs(60, 25), 505u);
  EXPECT_EQ(bench::side_limit_secs(300, 25) / 60, 12u);
}

TEST(BenchRunner, RefusalsBeforeAnythingIsTouched) {
  lib::AppState& state = fakes::test_state();
  instance::InstanceMeta m;
  m.drop_id = m.version_id = "26.2";
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  ASSERT_TRUE(instance::save_instance_meta(m).ok());
  // Takes the configs by value, so moving them into the call leaves a and b usable for the next
  // one.
  auto run = [&](BenchConfig a, BenchConfig b, std::optional<std::string> tier = std::nullopt) {
    auto r = fakes::block_on(bench::run_ab_benchmark(state, std::move(a), std::move(b), std::nullopt, tier, std::nullopt));
    return r.ok() ? std::string("ran") : r.error().message;
  };
  BenchConfig a, b;
  b.max_fps = 144;

  // Set by hand to stand for a benchmark in progress, and cleared again because the later cases
  // would stop at this refusal.
  state.benchmark_running = true;
  EXPECT_EQ(run(a, b), "A benchmark is already running \u2014 wait for it to finish.");
  EXPECT_TRUE(state.benchmark_running);  // the running benchmark keeps its mark
  state.benchmark_running = false;

  auto session = state.running_games.register_session("26.1");
  EXPECT_EQ(run(a, b), "Close the game first \u2014 a benchmark needs the PC to itself, and it launches the game on its own.");
  // The session has to be retired, or the cases below would get the message about closing the
  // game.
  state.running_games.retire("26.1", session.session);

  // The tier is trimmed and put in lower case, but the space does not become a hyphen, so it still
  // differs from ultra-low.
  EXPECT_EQ(run(a, b, " Ultra Low "), "'ultra low' is not a hardware tier \u2014 pick one of high, mid, low, ultra-low");
  EXPECT_EQ(run(a, a), "Both sides are set to the same thing \u2014 there is nothing to compare.");
  BenchConfig named = a;
  named.label = "Mine";
  // Labels alone make two sides; this one then stops at the account, no one being signed in.
  EXPECT_NE(run(a, named), "Both sides are set to the same thing \u2014 there is nothing to compare.");
  // A refused start must not leave the mark set, since it would block the next benchmark.
  EXPECT_FALSE(state.benchmark_running);
}
