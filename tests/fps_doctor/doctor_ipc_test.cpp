// fps_doctor_run end to end through ostrel-ipc: a data folder with one drop, the stand-in game
// JVM running in that drop's folder, the fake nvidia-smi, the fake display facts and adapters,
// and the JDK's own jcmd against the stand-in game.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "analytics/analytics.hpp"
#include "bridge/bridge.hpp"
#include "child.hpp"
#include "fps_doctor/static_half.hpp"
#include "instance/meta.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "support/bridge.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// A missing file reads as empty text, so a search in a log that was not written simply finds
// nothing.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Prepares the whole program once, before the first test: environment variables and files come
// first and the bridge last, so whatever starts with the bridge already finds them. All tests
// share these folders, and nothing here resets them in between.
struct DoctorEnv : ::testing::Environment {
  std::unique_ptr<support::ServedBridge> bridge;
  fs::path home, smi_dir;
  void SetUp() override {
    home = support::home();
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    support::use_runtime_dir();
    // The stand-ins: display facts, two adapters (one card with two outputs), nvidia-smi.
    write(home / "display.json", R"({"refresh_hz": 144, "adaptive_sync": false})");
    write(home / "sys/class/drm/card0/device/vendor", "0x10de\n");
    write(home / "sys/class/drm/card0/device/device", "0x2684\n");
    // An output's folder, named after its card. It must not count as a third adapter.
    fs::create_directories(home / "sys/class/drm/card0-DP-1");
    write(home / "sys/class/drm/card1/device/vendor", "0x8086\n");
    write(home / "sys/class/drm/card1/device/device", "0xa780\n");
    // The tools (nvidia-smi, the JDK's jcmd) and the run get a limit far above their time on a
    // loaded machine: a live group is never left out because the machine is slow.
    const std::chrono::milliseconds fps_doctor_limit = 3 * support::kEventCeiling;
    smi_dir = home / "smi";
    fs::create_directories(smi_dir);
    // The copy puts the program beside the state file written next, and the tests read calls.log
    // from the same folder. OSTREL_SOURCE_DIR must be set, since a path cannot be built from null.
    fs::copy_file(fs::path(std::getenv("OSTREL_SOURCE_DIR")) / "tests/fakes/nvidia_smi/nvidia-smi", smi_dir / "nvidia-smi");
    // The running-game test expects this sample as 35 % load, 62 °C, 120 W and no throttling, so
    // the two change together.
    write(smi_dir / "state", "driver=610.88\nsample=35 %, 62, 120.45 W, 0x0000000000000000\n");
    write(home / "test-config.json",
          "{\"display_facts\": \"" + (home / "display.json").string() + "\", \"sysfs_root\": \"" +
              (home / "sys").string() + "\", \"nvidia_smi_locations\": [\"" + (smi_dir / "nvidia-smi").string() +
              "\"], \"fps_doctor_limit_ms\": " + std::to_string(fps_doctor_limit.count()) + "}");
    setenv("OSTREL_TEST_CONFIG", (home / "test-config.json").c_str(), 1);
    bridge::Options opts;
    opts.assets = [](std::string_view, std::string_view) -> std::optional<bridge::Asset> { return std::nullopt; };
    bridge = std::make_unique<support::ServedBridge>(opts);
    ASSERT_TRUE(bridge->started());
  }
  void TearDown() override { bridge.reset(); }
};
// gtest owns and deletes the object; this pointer only lets the tests reach its folders, which are
// empty paths until SetUp has run.
DoctorEnv* env = static_cast<DoctorEnv*>(::testing::AddGlobalTestEnvironment(new DoctorEnv));

// The arguments stand between single quotes in the command, so they must hold none themselves. A
// non-zero status is recorded without stopping, and the output is parsed either way.
util::json::Json run_doctor_ipc(const std::string& args) {
  std::string cmd = std::string(OSTREL_IPC_BIN) + " fps_doctor_run '" + args + "'";
  support::ProgramRun r = support::run_program(cmd);
  EXPECT_EQ(r.status, 0) << r.out;
  return util::json::Json::parse(r.out);
}

std::vector<std::string> ids(const util::json::Json& report) {
  std::vector<std::string> out;
  for (const auto& f : report["findings"]) out.push_back(f["id"].get<std::string>());
  return out;
}

// One installed drop whose runtime's jcmd is the JDK's own.
void install_drop(const std::string& drop) {
  instance::InstanceMeta m;
  m.drop_id = drop;
  m.version_id = drop;
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  m.installed_mods = {{.slug = "sodium"}};
  ASSERT_TRUE(instance::save_instance_meta(m).ok());
  fs::path dir = paths::instances_dir() / drop;
  // maxFps equals the 144 Hz in display.json. The running-game test compares the full list of
  // findings, so a change to these settings can change what it has to expect.
  write(dir / "options.txt", "enableVsync:true\nmaxFps:144\n");
  write(dir / "config/iris.properties", "enableShaders=true\nshaderPack=Complementary.zip\nmaxShadowRenderDistance=24\n");
  fs::path bin = paths::java_dir() / "java-runtime-delta" / "bin";
  fs::create_directories(bin);
  std::error_code ec;
  // canonical follows the system's link to the JDK's own jcmd. The error code is ignored because a
  // later test installs the same drop again and finds the link already in place.
  fs::create_symlink(fs::canonical("/usr/bin/jcmd"), bin / "jcmd", ec);
}

// Reads the analytics buffer of this process and counts only events whose properties are exactly
// the fps_doctor id. The total covers the whole program run, so callers compare it with an earlier
// count.
std::size_t doctor_events() {
  auto& a = fakes::test_state().subsystem<analytics::Analytics>();
  std::lock_guard lock(a.lock);
  std::size_t n = 0;
  for (const auto& e : a.buffer)
    if (e.name == "feature.use" && e.props == nlohmann::json{{"id", "fps_doctor"}}) ++n;
  return n;
}

// The stand-in game in the drop's folder, the folder argument quoted as some launchers write it.
std::unique_ptr<test_procs::Child> start_game(const fs::path& game_dir, const fs::path& report) {
  // The arguments are passed as a list, so the quotes around the folder stay in the game's command
  // line as real characters. The heap finding later names the ZGC chosen here.
  auto child = std::make_unique<test_procs::Child>(test_procs::Spawn{
      .argv = {fs::canonical("/usr/bin/java").string(), "-XX:+UseZGC", "-Xmx512m", "-Xms16m",
               (fs::path(std::getenv("OSTREL_SOURCE_DIR")) / "tests/fakes/pinned_game/PinnedGame.java").string(),
               "net.fabricmc.loader.impl.launch.knot.KnotClient", "--gameDir", "\"" + game_dir.string() + "\"",
               "--report", report.string()}});
  // Up once it has written its report (the source is compiled at start).
  EXPECT_TRUE(support::wait_until([&] { return fs::exists(report); })) << "the stand-in game's report " << report;
  // ASSERT cannot be used in a function that returns a value, so a game that never came up is
  // returned as well and the caller checks the report again.
  return child;
}

}  // namespace

// Has to run before the tests that install a drop, since none of them removes it; by default gtest
// runs a suite's tests in the order they are defined.
TEST(DoctorIpc, NoInstalledDrop) {
  std::size_t before = doctor_events();
  auto r = run_doctor_ipc(R"({"dropId":null})");
  EXPECT_EQ(r["drop_id"], nullptr);
  EXPECT_EQ(r["game_running"], false);
  EXPECT_EQ(ids(r), std::vector<std::string>{"no-instance"});
  EXPECT_EQ(r["findings"][0]["severity"], "info");
  EXPECT_EQ(doctor_events(), before + 1);
}

TEST(DoctorIpc, RunningGameGetsEveryGroupSorted) {
  install_drop("26.1");
  fs::path game_dir = paths::instances_dir() / "26.1";
  auto game = start_game(game_dir, env->home / "game-report.txt");
  ASSERT_TRUE(fs::exists(env->home / "game-report.txt"));

  // "dropId" names no installed drop: the only installed one is diagnosed instead.
  auto r = run_doctor_ipc(R"({"dropId":"nope"})");
  EXPECT_EQ(r["drop_id"], "26.1");
  EXPECT_EQ(r["game_running"], true);
  std::vector<std::string> got = ids(r);
  // The memory finding depends on this machine's RAM: any one of the group's ids.
  ASSERT_EQ(got.size(), 10u) << r.dump();
  // Index 6 exists because of the size check above. The id is then replaced by its group's name so
  // the list below can be compared whole, order included.
  EXPECT_EQ(got[6].rfind("memory", 0), 0u);
  got[6] = "memory";
  EXPECT_EQ(got, (std::vector<std::string>{"vsync-shader-trap", "shadow-distance", "perf-mods-missing", "fps-cap-beat",
                                            "gpu-preference-missing", "vrr-off", "memory", "dynamic-fps-off",
                                            "gpu-live", "heap"}))
      << r.dump();
  // The comparison above is what proves these ids are present; a missing one would pass through
  // this loop unnoticed.
  for (const auto& f : r["findings"]) {
    if (f["id"] == "gpu-preference-missing")
      EXPECT_NE(f["body"].get<std::string>().find("(NVIDIA [10de:2684], Intel [8086:a780])"), std::string::npos);
    if (f["id"] == "gpu-live")
      EXPECT_EQ(f["body"].get<std::string>().rfind("GPU right now: 35 % load, 62 °C, 120 W, no throttling", 0), 0u);
    if (f["id"] == "heap") EXPECT_NE(f["body"].get<std::string>().find("managed by ZGC."), std::string::npos);
    if (f["id"] == "heap") EXPECT_EQ(f["fix"], nullptr);
  }
  EXPECT_NE(read(env->smi_dir / "calls.log")
                .find("--query-gpu=utilization.gpu,temperature.gpu,power.draw,clocks_throttle_reasons.active "
                      "--format=csv\n"),
            std::string::npos);

  // The same drop once the game has ended: no live findings.
  game.reset();
  auto stopped = run_doctor_ipc(R"({})");
  EXPECT_EQ(stopped["drop_id"], "26.1");
  EXPECT_EQ(stopped["game_running"], false);
  // The ten findings from before less gpu-live and heap, the two that need a running game.
  EXPECT_EQ(ids(stopped).size(), 8u) << stopped.dump();
}

// The shell changes into the folder, then exec turns it into the Java process, so the child held
// here is the tool itself and not a shell around it. The word sh fills $0, which makes the folder
// $1.
TEST(DoctorIpc, AJavaToolWorkingInTheGameFolderIsNotTheGame) {
  install_drop("26.1");
  fs::path game_dir = paths::instances_dir() / "26.1";
  fs::create_directories(game_dir);
  const fs::path report = env->home / "tool-report.txt";
  const std::string source = (fs::path(std::getenv("OSTREL_SOURCE_DIR")) / "tests/fakes/pinned_game/PinnedGame.java").string();
  // A plain Java program (no "knotclient" anywhere) started in the game's folder.
  test_procs::Child tool(test_procs::Spawn{
      .argv = {"/bin/sh", "-c", "cd \"$1\" && exec \"$2\" \"$3\" --report \"$4\"", "sh", game_dir.string(),
               fs::canonical("/usr/bin/java").string(), source, report.string()}});
  ASSERT_TRUE(support::wait_until([&] { return fs::exists(report); }));
  // The running-game test left a live query in this log, which would fail the last check.
  fs::remove(env->smi_dir / "calls.log");
  auto r = run_doctor_ipc(R"({})");
  EXPECT_EQ(r["drop_id"], "26.1");
  EXPECT_EQ(r["game_running"], false) << r.dump();
  EXPECT_EQ(read(env->smi_dir / "calls.log").find("utilization.gpu"), std::string::npos);  // no live probe
}

// Checks the matching rules on made-up entries, with no process started. A Java program counts if
// its arguments name the knot client and give exactly this folder, whatever the letter case or
// quotes, or if its pid is among those passed in and it works in the folder.
TEST(GameProcess, FoundByItsArguments) {
  const fs::path dir = "/home/p/.local/share/ostrel/instances/26.1";
  // Pid 7 is not among the pids passed in below and no working folder is given, so these rows can
  // match by arguments alone.
  auto proc = [](std::string exe, std::vector<std::string> args) {
    return fps_doctor::ProcessEntry{7, exe, std::move(args)};
  };
  const std::string knot = "net.fabricmc.loader.impl.launch.knot.KnotClient";
  struct Case {
    const char* name;
    fps_doctor::ProcessEntry p;
    bool found;
  } cases[] = {
      {"plain", proc("/x/bin/java", {"java", knot, "--gameDir", dir.string()}), true},
      {"quoted", proc("/x/bin/javaw", {"java", knot, "--gameDir", "\"" + dir.string() + "\""}), true},
      {"letter case", proc("/x/bin/java", {"java", "KNOTCLIENT", "--GAMEDIR", "/HOME/P/.local/share/ostrel/instances/26.1"}),
       true},
      {"another account's folder", proc("/x/bin/java", {"java", knot, "--gameDir", dir.string() + "/accounts/abc"}),
       false},
      {"trailing slash", proc("/x/bin/java", {"java", knot, "--gameDir", dir.string() + "/"}), false},
      {"a Java tool without knotclient", proc("/x/bin/javaw", {"java", "-jar", "tool.jar", "--gameDir", dir.string()}),
       false},
      {"not java", proc("/usr/bin/python3", {"python3", knot, "--gameDir", dir.string()}), false},
      {"folder argument last", proc("/x/bin/java", {"java", knot, "--gameDir"}), false},
      {"a Java tool working in the folder", {7, "/x/bin/java", {"java", "-jar", "tool.jar"}, dir.string()}, false},
      {"arguments in a file, working in the folder", {7, "/x/bin/java", {"java", "@/x/game.args"}, dir.string()}, false},
      {"the launcher's game, working in the folder", {5, "/x/bin/java", {"java", "@/x/game.args"}, dir.string()}, true},
      {"the launcher's game, working elsewhere", {5, "/x/bin/java", {"java", "@/x/game.args"}, "/home/p"}, false},
  };
  for (const auto& c : cases) {
    // Only pid 5 is passed as the launcher's. The two rows with the same argument file and folder
    // differ just in pid, 7 against 5, and so in the result.
    auto pid = fps_doctor::find_game_process({c.p}, dir, {5});
    EXPECT_EQ(pid.has_value(), c.found) << c.name;
  }
  // Without a known program path the entry is not matched, though its arguments would fit.
  auto none = fps_doctor::ProcessEntry{8, std::nullopt, {"java", knot, "--gameDir", dir.string()}};
  EXPECT_EQ(fps_doctor::find_game_process({none}, dir), std::nullopt);
}
