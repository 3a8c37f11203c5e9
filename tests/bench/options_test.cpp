// The options scan and the history path in a data folder of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include "bench/commands.hpp"
#include "bench/history.hpp"
#include "block_on.hpp"
#include "instance/meta.hpp"
#include "paths/paths.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;

namespace {

// Sets up one home for the whole test program: SetUp runs before the first test and TearDown after
// the last. The tests share this data folder, so an instance saved by one is still there for the
// next.
struct Home : ::testing::Environment {
  std::unique_ptr<Scratch> home;
  void SetUp() override {
    home = std::make_unique<Scratch>("bench-options");
    // The final 1 overwrites a value that is already set, which keeps the tests out of the user's
    // real folders.
    setenv("HOME", home->dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (home->dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home->dir / "config").c_str(), 1);
  }
  // Deletes the folder here, while the test program is still running, instead of leaving it to the
  // destruction of globals.
  void TearDown() override { home.reset(); }
};
// Registration happens during static initialisation, before the tests start. GoogleTest takes
// ownership of the object, so this pointer must not be deleted.
Home* home = static_cast<Home*>(::testing::AddGlobalTestEnvironment(new Home));

// Saves metadata alone, with no game files, which is enough for the scan to find the drop. A
// failed ASSERT leaves this helper but not the test that called it.
void install(const std::string& drop) {
  instance::InstanceMeta m;
  m.drop_id = drop;
  m.version_id = drop;
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  ASSERT_TRUE(instance::save_instance_meta(m).ok());
}

}  // namespace

TEST(BenchOptions, NoDropThenTheInstalledOne) {
  // Must come before install(), since it expects no drop at all. Comparing the dumped text also
  // fixes the order of the keys.
  auto none = bench::scan_options(std::nullopt, true);
  EXPECT_EQ(util::json::dump_compact(none),
            R"({"drop_id":null,"game_running":true,"shader_packs":[],"current":{"vsync":null,"max_fps":null,)"
            R"("render_distance":null,"shaders":null,"shader_pack":null,"shadow_distance":null},)"
            R"("bench_world_exists":false,"default_measure_secs":60})");

  install("26.2");
  fs::path dir = paths::instances_dir() / "26.2";
  // An unknown drop falls back to the installed one. There is no options.txt yet, so the current
  // values stay null.
  auto fresh = bench::scan_options(std::string("no-such-drop"), false);
  EXPECT_EQ(fresh["drop_id"], "26.2");
  EXPECT_TRUE(fresh["current"]["max_fps"].is_null());

  // The quoted 120 is still read as a number, while 12.5 is no whole number of chunks and comes
  // back as null.
  home->home->put("data/ostrel/instances/26.2/options.txt", "maxFps:\"120\"\nrenderDistance:12.5\nenableVsync:false\n");
  home->home->put("data/ostrel/instances/26.2/config/iris.properties", "shaderPack=Pack.zip\nenableShaders=true\n");
  // A folder counts as a pack, and so does a zip whatever the case of its ending; notes.txt does
  // not.
  fs::create_directories(dir / "shaderpacks" / "folder pack");
  home->home->put("data/ostrel/instances/26.2/shaderpacks/Bsl.ZIP", "");
  home->home->put("data/ostrel/instances/26.2/shaderpacks/notes.txt", "");
  // The gauntlet world does not count as the bench world. The flag turns true once ostrel-bench
  // has its level.dat.
  home->home->put("data/ostrel/instances/26.2/saves/ostrel-gauntlet/level.dat", "");
  auto scan = bench::scan_options(std::nullopt, false);
  EXPECT_EQ(scan["shader_packs"], (util::json::Json::array({"Bsl.ZIP", "folder pack"})));
  EXPECT_EQ(scan["current"]["max_fps"], 120);
  EXPECT_TRUE(scan["current"]["render_distance"].is_null());
  EXPECT_EQ(scan["current"]["vsync"], false);
  EXPECT_EQ(scan["current"]["shader_pack"], "Pack.zip");
  EXPECT_FALSE(scan["bench_world_exists"]);
  home->home->put("data/ostrel/instances/26.2/saves/ostrel-bench/level.dat", "");
  EXPECT_TRUE(bench::scan_options(std::nullopt, false)["bench_world_exists"]);
}

TEST(BenchOptions, HistoryLivesInTheDataFolder) {
  EXPECT_EQ(bench::history_path(), paths::data_dir() / "bench-history.json");
  bench::BenchReport r;
  r.id = 7;
  // A single 16 ms frame fills the statistics with real numbers, so the comparison after the round
  // trip covers more than defaults.
  r.a.stats = bench::frame_stats({16'000'000});
  r.b.stats = r.a.stats;
  bench::serialize_result(r);
  auto list = bench::deserialize_bench_report();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], r);
}

TEST(BenchHistoryCommand, AReadThatEndsAbnormallySaysWhat) {
  bench::BenchReport one;
  one.id = 7;
  // The job takes the read as a callable, so the test can hand it a finished list or one that
  // throws.
  auto read = fakes::block_on(bench::read_history_job([one] { return std::vector<bench::BenchReport>{one}; }));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->size(), 1u);
  // The exception must come back as an error of kind state with its what() text in brackets, and
  // not escape through block_on.
  auto failed = fakes::block_on(bench::read_history_job([]() -> std::vector<bench::BenchReport> {
    throw std::runtime_error("disk unplugged");
  }));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(failed.error().message, "Benchmark history read failed: the read ended abnormally (disk unplugged)");
}
