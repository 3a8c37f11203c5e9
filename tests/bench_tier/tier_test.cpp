// The tiers against a fake processor topology (a sysfs root of our own), the fake nvidia-smi
// and the launcher's own graphics-preference store in an isolated data folder.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench_tier/gpu_preference.hpp"
#include "bench_tier/smi.hpp"
#include "bench_tier/tier.hpp"
#include "block_on.hpp"
#include "paths/paths.hpp"
#include "platform/spawn.hpp"

namespace fs = std::filesystem;
using namespace bench_tier;
using namespace std::chrono_literals;

namespace {

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

std::string read(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A sysfs root whose processors form the given cores (each a sibling list such as "0-1").
void make_topology(const fs::path& root, const std::vector<std::pair<int, std::string>>& cpus) {
  for (const auto& [n, siblings] : cpus)
    write(root / "devices/system/cpu" / ("cpu" + std::to_string(n)) / "topology/thread_siblings_list", siblings + "\n");
}

struct TierEnv : ::testing::Environment {
  fs::path home, smi_dir;
  void SetUp() override {
    home = fs::temp_directory_path() / ("ostrel-tier-" + std::to_string(::getpid()));
    fs::remove_all(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    // A 4-core processor with SMT: (0,1), (2,3), (4,5), (6,7).
    make_topology(home / "sys", {{0, "0-1"}, {1, "0-1"}, {2, "2-3"}, {3, "2-3"}, {4, "4-5"}, {5, "4-5"}, {6, "6-7"}, {7, "6-7"}});
    write(home / "sys/devices/system/cpu/online", "0-7\n");
    smi_dir = home / "smi";
    fs::create_directories(smi_dir);
    fs::copy_file(fs::path(std::getenv("OSTREL_SOURCE_DIR")) / "tests/fakes/nvidia_smi/nvidia-smi", smi_dir / "nvidia-smi");
    write(home / "test-config.json", "{\"sysfs_root\": \"" + (home / "sys").string() +
                                         "\", \"nvidia_smi_locations\": [\"" + (smi_dir / "nvidia-smi").string() +
                                         "\"], \"time_scale\": 0.01}");
    setenv("OSTREL_TEST_CONFIG", (home / "test-config.json").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(home); }
};
TierEnv* env = static_cast<TierEnv*>(::testing::AddGlobalTestEnvironment(new TierEnv));

// A fresh card: the state lines given (driver 610.88 unless said otherwise), an empty call log.
void card(const std::string& state) {
  write(env->smi_dir / "state", "driver=610.88\n" + state);
  fs::remove(env->smi_dir / "calls.log");
  fs::remove(pending_undo_path());
}

std::vector<std::string> calls() {
  std::vector<std::string> out;
  std::istringstream in(read(env->smi_dir / "calls.log"));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("-q -d CLOCK", 0) != 0 || out.empty() || out.back() != line) out.push_back(line);
  return out;  // repeated read-backs folded into one
}

std::size_t readbacks() {
  std::istringstream in(read(env->smi_dir / "calls.log"));
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line == "-q -d CLOCK";
  return n;
}

const std::string kDriverQuery = "--query-gpu=driver_version --format=csv,noheader";
const std::string kJavaw = "/opt/ostrel/java/java-runtime-delta/bin/javaw";

}  // namespace

TEST(Topology, CoresAndTheProcessorsEachTierKeeps) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> cpus;
    HardwareTier tier;
    std::string mask;  // or the start of the error
    std::uint64_t cores = 0;
  } cases[] = {
      {"smt mid", {{0, "0-1"}, {1, "0-1"}, {2, "2-3"}, {3, "2-3"}, {4, "4-5"}, {5, "4-5"}, {6, "6-7"}, {7, "6-7"}},
       HardwareTier::mid, "0x15", 3},
      {"smt low", {{0, "0-1"}, {1, "0-1"}, {2, "2-3"}, {3, "2-3"}, {4, "4-5"}, {5, "4-5"}}, HardwareTier::low, "0x5", 2},
      {"smt ultra-low", {{0, "0,4"}, {4, "0,4"}, {1, "1,5"}, {5, "1,5"}}, HardwareTier::ultra_low, "0x11", 1},
      {"no smt mid", {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}}, HardwareTier::mid, "0x7", 3},
      {"no smt ultra-low", {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}}, HardwareTier::ultra_low, "0x1", 1},
      {"out of order", {{4, "4-5"}, {5, "4-5"}, {0, "0-1"}, {1, "0-1"}}, HardwareTier::low, "0x11", 2},
      {"processors past 63 are out of reach", {{64, "64-65"}, {65, "64-65"}, {0, "0"}, {1, "1"}}, HardwareTier::low,
       "0x3", 2},
      {"two cores are too few for mid", {{0, "0-1"}, {1, "0-1"}, {2, "2-3"}, {3, "2-3"}}, HardwareTier::mid,
       "The 'mid' tier needs 3 physical cores and this machine reports 2 — the tier cannot be simulated here, and "
       "measuring the machine as it is under a 'mid' label would be a lie."},
  };
  int n = 0;
  for (const auto& c : cases) {
    fs::path root = env->home / ("topo" + std::to_string(n++));
    make_topology(root, c.cpus);
    auto cores = read_topology(root);
    ASSERT_TRUE(cores.ok()) << c.name;
    auto plan = choose_processors(c.tier, *cores);
    if (c.cores == 0) {
      ASSERT_FALSE(plan.ok()) << c.name;
      EXPECT_EQ(plan.error().message, c.mask) << c.name;
      continue;
    }
    ASSERT_TRUE(plan.ok()) << c.name << ": " << plan.error().message;
    EXPECT_EQ(mask_hex(plan->mask), c.mask) << c.name;
    EXPECT_EQ(plan->physical_cores, c.cores) << c.name;
  }
  EXPECT_FALSE(read_topology(env->home / "nothing-here").ok());
  EXPECT_EQ(choose_processors(HardwareTier::ultra_low, {}).error().message, "This machine reports no physical cores at all");
}

TEST(Tiers, MidLocksBothClocksAndReleasesThemInOrder) {
  card("gfx_offset=-15\n");
  {
    auto guard = apply_tier(HardwareTier::mid, kJavaw);
    ASSERT_TRUE(guard.ok()) << guard.error().message;
    TierReport r = (*guard)->snapshot();
    EXPECT_EQ(r.affinity_requested_hex, "0x15");
    EXPECT_EQ(r.active_processor_count, 3u);
    EXPECT_EQ(r.physical_cores, 3u);
    EXPECT_EQ(r.graphics_lock_mhz, std::make_pair(180u, 1500u));
    EXPECT_EQ(r.graphics_clock_mhz, 1485u);
    EXPECT_EQ(r.memory_lock_mhz, 13801u);
    EXPECT_EQ(r.memory_clock_mhz, 13801u);
    EXPECT_EQ(r.driver_version, "610.88");
    EXPECT_TRUE(r.logical_processors.empty());
    EXPECT_TRUE(fs::exists(pending_undo_path()));
    EXPECT_TRUE((*guard)->record_pinning(0x15));
    EXPECT_FALSE((*guard)->record_pinning(0x3));
    EXPECT_EQ(describe_affinity((*guard)->snapshot()),
              "tier mid, affinity 0x15 (LP 0+2+4, 3 cores), ActiveProcessorCount=3, gclk 180–1500 → 1485 MHz, "
              "mclk 13801 → 13801 MHz, driver 610.88");
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{kDriverQuery, "-lgc 180,1500", "-q -d CLOCK", "-lmc 13801",
                                               "-q -d CLOCK", "-rgc", "-rmc"}));
  EXPECT_FALSE(fs::exists(pending_undo_path()));
  EXPECT_EQ(read(env->smi_dir / "state").find("locked_"), std::string::npos);
}

TEST(Tiers, GraphicsReadBackTolerance) {
  struct Case {
    HardwareTier tier;
    const char* state;
    std::string error;  // empty: the tier holds
    std::size_t reads = 0;  // read-backs before it gave up: one for the graphics lock, six for the failed one
  } cases[] = {
      {HardwareTier::mid, "gfx_read=1520\n", ""},
      {HardwareTier::mid, "gfx_offset=30\n", ""},
      {HardwareTier::mid, "gfx_read=1531\n",
       "The graphics-clock lock did not take: asked for 180–1500 MHz, the GPU is running at 1531 MHz. Refusing to "
       "measure stock clocks under a tier label. (Locking clocks usually needs an elevated shell.)", 6},
      {HardwareTier::low, "gfx_read=150\n", ""},
      {HardwareTier::low, "gfx_read=149\n", "The graphics-clock lock did not take: asked for 180–900 MHz", 6},
      {HardwareTier::mid, "gfx_read=N/A\n", "nvidia-smi reported no graphics clock at all, so the lock cannot be verified.", 6},
      {HardwareTier::mid, "mem_read=13800\n",
       "The memory-clock lock did not take: asked for 13801 MHz, the GPU is running at 13800 MHz. Refusing to measure "
       "full bandwidth under a tier label. (Locking clocks usually needs an elevated shell.)", 7},
      {HardwareTier::low, "mem_read=N/A\n", "nvidia-smi reported no memory clock at all, so the lock cannot be verified.", 7},
  };
  for (const auto& c : cases) {
    card(c.state);
    auto guard = apply_tier(c.tier, kJavaw);
    if (c.error.empty()) {
      EXPECT_TRUE(guard.ok()) << c.state << guard.error().message;
      continue;
    }
    ASSERT_FALSE(guard.ok()) << c.state;
    EXPECT_EQ(guard.error().message.rfind(c.error, 0), 0u) << guard.error().message;
    EXPECT_EQ(readbacks(), c.reads) << c.state;
    // The failed tier was undone before the error came back.
    auto log = calls();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "-rgc") << c.state;
    EXPECT_EQ(log.back(), "-rmc") << c.state;
    EXPECT_FALSE(fs::exists(pending_undo_path()));
  }
}

TEST(Tiers, RefusedLockIsExplainedAndStillReset) {
  card("lgc_fail=Insufficient Permissions for the requested operation\n");
  auto guard = apply_tier(HardwareTier::mid, kJavaw);
  ASSERT_FALSE(guard.ok());
  EXPECT_EQ(guard.error().message.rfind("nvidia-smi -lgc 180,1500 failed: Insufficient Permissions for the requested "
                                        "operation\nClock locking is what the mid/low tiers ARE, so the run stops "
                                        "here. This is the elevation case",
                                        0),
            0u)
      << guard.error().message;
  EXPECT_EQ(calls(), (std::vector<std::string>{kDriverQuery, "-lgc 180,1500", "-rgc", "-rmc"}));

  card("lmc_fail=Setting memory clocks is not supported for GPU 00000000:01:00.0.\n");
  auto other = apply_tier(HardwareTier::low, kJavaw);
  ASSERT_FALSE(other.ok());
  EXPECT_NE(other.error().message.find("The driver did not name a permission problem"), std::string::npos);
  EXPECT_EQ(calls(), (std::vector<std::string>{kDriverQuery, "-lgc 180,900", "-q -d CLOCK", "-lmc 7001", "-rgc", "-rmc"}));
}

TEST(Tiers, HighChangesNothing) {
  card("driver=\\n610.88\n");  // an empty first line, then the version
  {
    auto guard = apply_tier(HardwareTier::high, kJavaw);
    ASSERT_TRUE(guard.ok());
    EXPECT_FALSE((*guard)->plan);
    TierReport r = (*guard)->snapshot();
    EXPECT_EQ(r.driver_version, "610.88");
    EXPECT_EQ(describe_affinity(r), "tier high, driver 610.88");
  }
  EXPECT_EQ(calls(), std::vector<std::string>{kDriverQuery});
  EXPECT_FALSE(fs::exists(pending_undo_path()));
}

TEST(Tiers, UltraLowMovesTheGameToTheIntegratedGraphicsAndBack) {
  for (std::optional<std::string> before : {std::optional<std::string>(), std::optional<std::string>("GpuPreference=2;")}) {
    card("");
    ASSERT_TRUE(write_gpu_preference(kJavaw, before).ok());
    {
      auto guard = apply_tier(HardwareTier::ultra_low, kJavaw);
      ASSERT_TRUE(guard.ok()) << guard.error().message;
      EXPECT_EQ(read_gpu_preference(kJavaw), "GpuPreference=1;");
      TierReport r = (*guard)->snapshot();
      EXPECT_EQ(r.gpu_preference, "1 (integrated)");
      EXPECT_EQ(r.affinity_requested_hex, "0x3");
      EXPECT_EQ(describe_affinity(r), "tier ultra-low, ActiveProcessorCount=2, GpuPreference=1 (integrated), driver 610.88");
      EXPECT_TRUE(fs::exists(pending_undo_path()));
    }
    EXPECT_EQ(read_gpu_preference(kJavaw), before);
    EXPECT_FALSE(fs::exists(pending_undo_path()));
    EXPECT_EQ(calls(), std::vector<std::string>{kDriverQuery});  // no clock command
  }
}

TEST(Tiers, TheUndoMarkerIsReplayedAfterAKilledRun) {
  struct Case {
    HardwareTier tier;
    std::vector<std::string> reset;
  } cases[] = {{HardwareTier::mid, {"-rgc", "-rmc"}}, {HardwareTier::ultra_low, {}}};
  for (const auto& c : cases) {
    card("");
    ASSERT_TRUE(write_gpu_preference(kJavaw, std::string("GpuPreference=2;")).ok());
    pid_t pid = ::fork();
    if (pid == 0) {
      auto guard = apply_tier(c.tier, kJavaw);
      // Killed with the tier applied: no destructor, no release.
      ::raise(guard.ok() ? SIGKILL : SIGABRT);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(fs::exists(pending_undo_path()));
    fs::remove(env->smi_dir / "calls.log");
    EXPECT_TRUE(replay_pending_undo());
    EXPECT_EQ(calls(), c.reset);
    EXPECT_EQ(read(env->smi_dir / "state").find("locked_"), std::string::npos);
    EXPECT_EQ(read_gpu_preference(kJavaw), "GpuPreference=2;");
    EXPECT_FALSE(fs::exists(pending_undo_path()));
    EXPECT_FALSE(replay_pending_undo());
  }
}

TEST(Tiers, AMarkerNamingAnotherProgramRunsNothing) {
  card("");
  fs::path other = env->home / "other-program";
  write(other, "#!/bin/sh\ntouch \"$0.ran\"\n");
  fs::permissions(other, fs::perms::owner_all);
  fs::create_directories(pending_undo_path().parent_path());
  write(pending_undo_path(), "{\"nvidia_smi\": \"" + other.string() + "\", \"clocks_locked\": true, \"gpu_preference\": null}");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(replay_pending_undo());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(other.string() + ".ran"));
  EXPECT_NE(err.find("ostrel bench tier: could not release the clock lock — "), std::string::npos);
  EXPECT_FALSE(fs::exists(pending_undo_path()));
}

TEST(Tiers, ApplyAndReleaseRunOffTheWorkers) {
  card("");
  auto guard = fakes::block_on(apply_tier_job(HardwareTier::low, kJavaw));
  ASSERT_TRUE(guard.ok()) << guard.error().message;
  EXPECT_EQ((*guard)->snapshot().graphics_lock_mhz, std::make_pair(180u, 900u));
  fakes::block_on(release_tier_job(std::move(*guard)));
  EXPECT_EQ(calls().back(), "-rmc");
}

TEST(Tiers, ACopyFoundOnlyThroughPathLocksNothing) {
  card("");
  fs::path hidden = env->smi_dir / "nvidia-smi.hidden";
  fs::rename(env->smi_dir / "nvidia-smi", hidden);
  fs::path path_dir = env->home / "on-path";
  fs::create_directories(path_dir);
  fs::copy_file(hidden, path_dir / "nvidia-smi", fs::copy_options::overwrite_existing);
  write(path_dir / "state", "driver=610.88\n");
  std::string old_path = std::getenv("PATH");
  setenv("PATH", (path_dir.string() + ":" + old_path).c_str(), 1);
  TierSmi found = locate_tier_smi();
  EXPECT_EQ(found.path, std::nullopt);
  EXPECT_EQ(found.driver_version, "610.88");
  EXPECT_EQ(find_nvidia_smi(), std::nullopt);
  auto mid = apply_tier(HardwareTier::mid, kJavaw);
  ASSERT_FALSE(mid.ok());
  EXPECT_EQ(mid.error().message.rfind("The mid and low tiers lock GPU clocks with nvidia-smi, and nvidia-smi was not "
                                      "found",
                                      0),
            0u);
  EXPECT_EQ(read(path_dir / "calls.log").find("-lgc"), std::string::npos);
  setenv("PATH", old_path.c_str(), 1);
  fs::rename(hidden, env->smi_dir / "nvidia-smi");
}

TEST(Tiers, AHangingToolIsCutOff) {
  card("hang=all\n");
  auto r = run_smi((env->smi_dir / "nvidia-smi").string(), {"-q", "-d", "CLOCK"}, 300ms);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.failure, "nvidia-smi -q -d CLOCK failed: no answer within 300 ms");
  auto missing = run_smi("/nonexistent/nvidia-smi", {"-rgc"});
  EXPECT_EQ(missing.failure.rfind("/nonexistent/nvidia-smi -rgc: ", 0), 0u);
}

TEST(TierReport, JsonFormAndReadingItBack) {
  TierReport high{.tier = "high"};
  EXPECT_EQ(util::json::dump_compact(tier_report_json(high)),
            R"({"tier":"high","affinity_requested_hex":null,"affinity_mask_hex":null,"logical_processors":[],)"
            R"("physical_cores":null,"active_processor_count":null,"graphics_lock_mhz":null,"graphics_clock_mhz":null,)"
            R"("memory_lock_mhz":null,"memory_clock_mhz":null,"driver_version":null,"gpu_preference":null})");
  EXPECT_EQ(tier_report_json(high).size(), 12u);
  TierReport mid{.tier = "mid", .affinity_requested_hex = "0x15", .affinity_mask_hex = "0x15",
                 .logical_processors = {0, 2, 4}, .physical_cores = 3, .active_processor_count = 3,
                 .graphics_lock_mhz = std::make_pair(180u, 1500u), .graphics_clock_mhz = 1485, .memory_lock_mhz = 13801,
                 .memory_clock_mhz = 13801, .driver_version = "610.88"};
  auto back = read_tier_report(util::json::dump_compact(tier_report_json(mid)));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(*back, mid);
  auto bare = read_tier_report(R"({"tier":"low","driver_version":"1"})");
  ASSERT_TRUE(bare.ok());
  EXPECT_TRUE(bare->logical_processors.empty());
  EXPECT_FALSE(read_tier_report(R"({"driver_version":"1"})").ok());
  EXPECT_FALSE(read_tier_report(R"({"tier":"low","tier":"mid"})").ok());
  EXPECT_FALSE(read_tier_report(R"({"tier":"low","graphics_lock_mhz":[180]})").ok());
  TierReport one{.tier = "ultra-low", .affinity_mask_hex = "0x1", .logical_processors = {0}, .physical_cores = 1,
                 .active_processor_count = 1};
  EXPECT_EQ(describe_affinity(one), "tier ultra-low, affinity 0x1 (LP 0, 1 core), ActiveProcessorCount=1");
}
