// The run around the two halves: the time limit, the failed and stuck static half, the ordering,
// and a tool that hangs. The halves themselves are stand-ins here.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "block_on.hpp"
#include "fps_doctor/doctor.hpp"
#include "support/wait.hpp"

using namespace fps_doctor;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Title and body are fixed and the fix is left unset, because the ordering tests compare ids. The
// unset fix also serves the check that a missing fix becomes JSON null.
Finding f(const char* id, Severity s) { return {id, s, "t", "b", std::nullopt}; }

// Keeps the report's order, so comparing the result checks which findings came out and also how
// they were sorted.
std::vector<std::string> ids(const DoctorReport& r) {
  std::vector<std::string> out;
  for (const auto& x : r.findings) out.push_back(x.id);
  return out;
}

// Replaces both halves: the static one by the given function, the live one by a setup whose Java
// folder is not meant to exist. Tests that need a tool overwrite probes afterwards.
DoctorHooks hooks(std::function<StaticDiagnosis(const std::optional<std::string>&)> fn,
                  std::chrono::milliseconds limit = support::kEventCeiling) {
  DoctorHooks h;
  h.diagnose = std::move(fn);
  h.probes = [] {
    ProbeSetup s;
    s.java_dir = "/nonexistent";
    return s;
  };
  h.limit = limit;
  return h;
}

// A fake nvidia-smi of the test's own folder, with the given state lines.
fs::path fake_smi(const std::string& state) {
  // The process id keeps test programs that run side by side apart. Within one program each call
  // uses the same folder, so a new fake replaces the previous one and two cannot be used at once.
  fs::path dir = fs::temp_directory_path() / ("ostrel-doctor-smi-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // OSTREL_SOURCE_DIR must be set to the source tree. The copy keeps the file's permissions, so it
  // stays executable.
  fs::copy_file(fs::path(std::getenv("OSTREL_SOURCE_DIR")) / "tests/fakes/nvidia_smi/nvidia-smi", dir / "nvidia-smi");
  // The temporary stream closes at the end of this statement, so the state is on disk before a
  // test starts the tool.
  std::ofstream(dir / "state") << state;
  return dir;
}

// True while some direct child of this program is alive (zombies aside).
bool child_alive() {
  // Entries that are not processes, and processes that end during the walk, give an empty line and
  // are skipped below.
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The program name stands in parentheses and may itself hold spaces or a closing one, so the
    // last one is searched: "12 (a) b) S 7" leaves "S 7", state and parent id.
    auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 > line.size()) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == ::getpid() && state != "Z") return true;
  }
  return false;
}

}  // namespace

TEST(DoctorRun, NothingToDiagnose) {
  DoctorState st;
  auto r = fakes::block_on(run_doctor(st, "26.1", hooks([](auto&) {
    StaticDiagnosis d;
    d.findings.push_back({"no-instance", Severity::info, "Nothing to diagnose yet", "b", "fix"});
    return d;
  })));
  // The request named 26.1, yet the report has no drop: the id comes from the diagnosis, not from
  // what was asked.
  EXPECT_EQ(r.drop_id, std::nullopt);
  EXPECT_FALSE(r.game_running);
  EXPECT_EQ(ids(r), std::vector<std::string>{"no-instance"});
  EXPECT_EQ(util::json::dump_compact(report_json(r)),
            R"({"drop_id":null,"game_running":false,"findings":[{"id":"no-instance","severity":"info",)"
            R"("title":"Nothing to diagnose yet","body":"b","fix":"fix"}]})");
}

TEST(DoctorRun, SortsBySeverityKeepingEmissionOrder) {
  DoctorState st;
  auto r = fakes::block_on(run_doctor(st, std::nullopt, hooks([](const std::optional<std::string>& asked) {
    EXPECT_EQ(asked, std::nullopt);
    StaticDiagnosis d;
    d.drop_id = "26.2";
    d.findings = {f("i1", Severity::info), f("x1", Severity::issue), f("w1", Severity::warn),
                  f("w2", Severity::warn), f("x2", Severity::issue), f("i2", Severity::info)};
    return d;
  })));
  EXPECT_EQ(r.drop_id, "26.2");
  EXPECT_FALSE(r.game_running);
  // Issues come before warnings, and warnings before infos. Ties keep the order of emission: x1
  // was second and x2 fifth, so x1 stays ahead, which needs a stable sort.
  EXPECT_EQ(ids(r), (std::vector<std::string>{"x1", "x2", "w1", "w2", "i1", "i2"}));
  EXPECT_EQ(report_json(r)["findings"][0]["fix"], nullptr);
}

TEST(DoctorRun, GameRunningWithoutToolsAddsNothing) {
  DoctorState st;
  auto r = fakes::block_on(run_doctor(st, "26.1", hooks([](auto&) {
    StaticDiagnosis d;
    d.drop_id = "26.1";
    // A set pid is what makes the report say that the game is running. No process is started for
    // it here.
    d.game_pid = 4242;
    d.meta = instance::InstanceMeta{.drop_id = "26.1", .java_component = "java-runtime-delta"};
    d.findings = {f("memory", Severity::info)};
    return d;
  })));
  EXPECT_TRUE(r.game_running);
  EXPECT_EQ(ids(r), std::vector<std::string>{"memory"});
}

TEST(DoctorRun, LiveFindingsSortAmongTheStaticOnes) {
  fs::path dir = fake_smi("sample=35 %, 62, 120.45 W, 0x0000000000000020\n");
  DoctorState st;
  DoctorHooks h = hooks([](auto&) {
    StaticDiagnosis d;
    d.drop_id = "26.1";
    d.game_pid = 4242;
    d.findings = {f("memory", Severity::info), f("vsync-on", Severity::warn)};
    return d;
  });
  h.probes = [dir] {
    ProbeSetup s;
    s.nvidia_smi = (dir / "nvidia-smi").string();
    s.java_dir = "/nonexistent";
    return s;
  };
  auto r = fakes::block_on(run_doctor(st, "26.1", h));
  // The GPU finding is added after the static ones but comes out first, so sorting has to happen
  // once both halves are joined.
  EXPECT_EQ(ids(r), (std::vector<std::string>{"gpu-throttling", "vsync-on", "memory"}));
  EXPECT_NE(r.findings[0].body.find("GPU right now: 35 % load, 62 °C, 120 W. The driver reports an active limit: "
                                    "thermal limit."),
            std::string::npos);
  fs::remove_all(dir);
}

TEST(DoctorRun, PanickingStaticHalf) {
  DoctorState st;
  testing::internal::CaptureStderr();
  // The return type must be spelled out: a lambda that only throws would deduce void and not fit
  // the hook.
  auto r = fakes::block_on(run_doctor(st, "26.1", hooks([](auto&) -> StaticDiagnosis {
    throw std::runtime_error("boom");
  })));
  std::string err = testing::internal::GetCapturedStderr();
  // The report carries a fixed text. The exception's own message goes to stderr, as checked below.
  EXPECT_EQ(util::json::dump_compact(report_json(r)),
            R"({"drop_id":null,"game_running":false,"findings":[{"id":"diagnosis-failed","severity":"info",)"
            R"("title":"Couldn't finish the check","body":"Reading the system state ended unexpectedly.",)"
            R"("fix":"Run it again — this is almost always a one-off."}]})");
  EXPECT_EQ(err.rfind("ostrel fps doctor: static half ended unexpectedly — ", 0), 0u) << err;
  EXPECT_NE(err.find("boom"), std::string::npos);
  // The flag has to fall even when the half throws. Left set, it would make later runs on this
  // state answer "timed-out", as the next test shows.
  EXPECT_FALSE(st.static_in_flight.load());
}

TEST(DoctorRun, StuckStaticHalfTimesOutAndBlocksASecondOne) {
  DoctorState st;
  // The stuck job outlives the call that started it and uses these locals by reference, so the
  // test has to see it finish before returning.
  std::atomic<int> started{0};
  std::atomic<bool> release{false};
  auto stuck = hooks(
      [&](auto&) {
        ++started;
        support::wait_until([&] { return release.load(); });
        StaticDiagnosis d;
        d.drop_id = "26.1";
        return d;
      },
      200ms);
  auto first = fakes::block_on(run_doctor(st, "26.1", stuck));
  EXPECT_EQ(ids(first), std::vector<std::string>{"timed-out"});
  EXPECT_EQ(first.drop_id, std::nullopt);
  EXPECT_FALSE(first.game_running);
  // The first job is still running: the second call does not start another one.
  auto second = fakes::block_on(run_doctor(st, "26.1", stuck));
  EXPECT_EQ(ids(second), std::vector<std::string>{"timed-out"});
  // Still one start after two calls: the in-flight flag in the shared state turned the second
  // away.
  EXPECT_EQ(started.load(), 1);
  release = true;
  // The flag falls when the stuck job ends. A third run started earlier would be refused like the
  // second.
  ASSERT_TRUE(support::wait_until([&] { return !st.static_in_flight.load(); }));
  auto third = fakes::block_on(run_doctor(st, "26.1", hooks([](auto&) {
    StaticDiagnosis d;
    d.drop_id = "26.1";
    return d;
  })));
  EXPECT_EQ(third.drop_id, "26.1");
}

// Calls the probes directly, without run_doctor, so the 300 ms tool limit is what has to end the
// wait. A tool that gives no answer adds no finding.
TEST(DoctorRun, HangingToolIsKilledAtItsLimit) {
  fs::path dir = fake_smi("hang=sample\n");
  std::vector<Finding> findings;
  ProbeSetup s;
  s.nvidia_smi = (dir / "nvidia-smi").string();
  s.java_dir = "/nonexistent";
  s.tool_limit = 300ms;
  s.cancel = std::make_shared<bench_tier::ToolCancel>();
  fakes::block_on(run_live_probes(findings, std::nullopt, 1, s));
  EXPECT_TRUE(findings.empty());
  fs::remove_all(dir);
}

TEST(DoctorRun, TheRunLimitKillsARunningTool) {
  fs::path dir = fake_smi("hang=sample\n");
  DoctorState st;
  DoctorHooks h = hooks(
      [](auto&) {
        StaticDiagnosis d;
        d.drop_id = "26.1";
        // The live half needs a running game, so a pid is set to get the tool started.
        d.game_pid = 1;
        return d;
      },
      300ms);
  h.probes = [dir] {
    ProbeSetup s;
    s.nvidia_smi = (dir / "nvidia-smi").string();
    s.java_dir = "/nonexistent";
    // Far above the run limit of 300 ms, so that the run gives up first and the tool's own limit
    // cannot be what ends it.
    s.tool_limit = 60s;
    return s;
  };
  auto r = fakes::block_on(run_doctor(st, "26.1", h));
  EXPECT_EQ(ids(r), std::vector<std::string>{"timed-out"});
  // The tool is killed once the run gives up on it, not left to sleep out its minute: wait (with
  // a generous bound) until no child of ours is alive any more.
  EXPECT_TRUE(support::wait_until([] { return !child_alive(); })) << "a tool process outlived the run";
  fs::remove_all(dir);
}
