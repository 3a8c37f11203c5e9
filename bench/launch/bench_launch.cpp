// The start of a game and its output readers, against the native fake java:
//   1. start: p50/p95 over 50 starts, split into the command line, the AOT job, the driver
//      marker check and the process start, beside a bare process start of /bin/true;
//   2. readers: 10^5, then 10^6 lines printed at once, lines per second to the last "game://exit",
//      beside a plain read loop over the same bytes, with the launcher's resident memory before the
//      floods (the baseline) and after each (flat: the larger flood must not hold more);
//   3. warm Play: p50/p95 over 50 starts through the play command (an instance already prepared
//      from the fake services, a stored account with hours left), split into its steps, beside
//      the same bare process start measured in the same runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "drop_fixture.hpp"
#include "fakes.hpp"
#include "http/client.hpp"
#include "launch/play.hpp"
#include "jre/installer.hpp"
#include "launch/aot.hpp"
#include "launch/command_line.hpp"
#include "launch/game.hpp"
#include "launch/nvidia.hpp"
#include "platform/spawn.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Fractional, so steps shorter than a millisecond keep their digits: 1,500 microseconds give 1.5.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Finds the line of /proc/self/status that begins with `key` and reads the number after it. stol
// skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120. The key needs its
// colon, because stol throws when the text starts with one. A result of -1 means that no line
// matched.
long rss_kib(const char* key = "VmRSS:") {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

// Lets this plain thread wait for a coroutine: it is spawned on the runtime's executor and its
// value comes back through the promise. The lambda refers to `p` and `task` in this frame, which
// f.get() keeps in place by blocking until the value is set. Times taken around a call include the
// hop to the executor and back.
template <typename T>
T run(lib::AppState& state, lib::Task<T> task) {
  std::promise<T> p;
  auto f = p.get_future();
  asio::co_spawn(state.runtime().executor(), [&]() -> lib::Task<void> { p.set_value(co_await std::move(task)); },
                 asio::detached);
  return f.get();
}

struct Percentiles {
  double p50, p95;
};
// Works on a copy, so sorting leaves the caller's samples in run order. Both figures are real
// samples, not interpolated: 50 values give v[25] and, from 50 * 95 / 100 = 47, v[47]. The vector
// must not be empty, since size() - 1 would wrap around.
Percentiles percentiles(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

}  // namespace

int main() {
  char pattern[] = "/tmp/ostrel-bench-launch-XXXXXX";
  // mkdtemp writes the chosen name into `pattern`, which is why that is a writable array. The two
  // variables are set before the state is built, so paths derived from them fall inside this
  // directory.
  const fs::path home = ::mkdtemp(pattern);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
  lib::AppState state(std::make_shared<lib::PresenceChannel>(), nullptr);
  const std::string component = "java-runtime-bench";
  fs::path rt = jre::runtime_dir(component);
  fs::create_directories(rt / "bin");
  fs::create_symlink(FAKE_JAVA, rt / "bin" / "java");
  std::ofstream(rt / "release") << "JAVA_VERSION=\"25.0.3\"\n";
  fs::path game_dir = home / "game";
  fs::create_directories(game_dir);

  // Shared by the event listener and this thread, which polls `exits` to learn that a game has
  // ended. They are atomic because events may be delivered on another thread.
  std::atomic<int> exits{0};
  std::atomic<std::uint64_t> lines{0};
  // A log event carries a batch, so the size of its payload is added, not 1: batches of 256, 256
  // and 88 lines count as 600.
  state.events.add_listener([&](const std::string& name, const util::json::Json& payload) {
    if (name == "game://exit") exits.fetch_add(1);
    else if (name == "game://log") lines.fetch_add(payload.size());
  });

  instance::InstanceMeta meta;
  meta.drop_id = "bench";
  meta.version_id = "bench";
  meta.java_component = component;
  meta.main_class = "net.minecraft.client.main.Main";
  // A long classpath for the command line; the jars are not created, just named.
  for (int i = 0; i < 120; ++i) meta.classpath.push_back((home / "libraries" / ("lib" + std::to_string(i) + ".jar")).string());
  piston::VersionJson version;
  version.arguments.jvm = {std::string("-Djava.library.path=${natives_directory}"), std::string("-cp"), std::string("${classpath}")};
  version.arguments.game = {std::string("--username"), std::string("${auth_player_name}"), std::string("--accessToken"),
                            std::string("${auth_access_token}")};
  const fs::path scenario = home / "exit.txt";
  std::ofstream(scenario) << "exit 0\n";
  settings::Settings settings;
  const fs::path java = jre::javaw_path(component);
  launch::apply_nvidia_profile(java, launch::driver_choices(settings));  // the marker is current from here on

  std::vector<double> total, args_ms, aot_ms, marker_ms, spawn_ms, bare_ms;
  for (int i = 0; i < 50; ++i) {
    auto t0 = Clock::now();
    auto cmd = launch::build_launch_command(version, meta, settings, {"Bench", "id", "token"}, game_dir);
    cmd.environment.push_back("OSTREL_FAKE_GAME_SCENARIO=" + scenario.string());
    auto t1 = Clock::now();
    auto aot = launch::aot_cache_job(meta, cmd.jvm_args, java, false);
    auto t2 = Clock::now();
    (void)launch::marker_current(java, launch::driver_choices(settings));
    auto t3 = Clock::now();
    // Read before the spawn: the game may exit before run() returns. With 7 exits so far the loop
    // below waits for the count to leave 7; read after the spawn, the value could already be 8 and
    // the wait would not end.
    int before = exits.load();
    auto pid = run(state, launch::spawn_game(state, cmd, meta, game_dir, settings, launch::ExitNotifier{}));
    auto t4 = Clock::now();
    if (!pid.ok()) {
      std::fprintf(stderr, "start failed: %s\n", pid.error().message.c_str());
      return 1;
    }
    while (exits.load() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    args_ms.push_back(ms(t1 - t0));
    aot_ms.push_back(ms(t2 - t1));
    marker_ms.push_back(ms(t3 - t2));
    spawn_ms.push_back(ms(t4 - t3));
    // The four steps share their end points, so within one run they add up to this total. The
    // printed percentiles need not add up, as each list is sorted on its own.
    total.push_back(ms(t4 - t0));
    auto b0 = Clock::now();
    auto bare = platform::spawn_program({"/bin/true"});
    // Taken before waitpid, so the time covers the spawn and not the life of the child.
    bare_ms.push_back(ms(Clock::now() - b0));
    if (bare.ok()) ::waitpid(*bare, nullptr, 0);
  }
  auto show = [](const char* name, const std::vector<double>& v) {
    auto p = percentiles(v);
    std::printf("  %-28s p50 %8.3f ms  p95 %8.3f ms\n", name, p.p50, p.p95);
  };
  std::printf("game start, 50 runs (marker current, no AOT cache):\n");
  show("command line", args_ms);
  show("AOT job", aot_ms);
  show("driver marker check", marker_ms);
  show("process start + readers", spawn_ms);
  show("total", total);
  show("baseline: bare /bin/true", bare_ms);

  // Readers: a flood of 10^5 lines, then one of 10^6. The pump keeps the 300-line tail and batches
  // of at most 256 lines, so the resident size after the larger flood must match the smaller's.
  const long rss_before = rss_kib();
  // One flood: `lines` goes in, the rest is filled in after its game has exited. VmHWM is the
  // high-water mark of the whole process and does not fall between floods, so growth shows in
  // `rss_after`.
  struct Flood {
    long lines;
    long rss_after = 0, hwm_after = 0;
    double seconds = 0;
  };
  std::vector<Flood> floods = {{100'000}, {1'000'000}};
  const fs::path flood = home / "flood.txt";
  for (Flood& f : floods) {
    // The temporary stream closes at the end of this statement, so the scenario is complete on
    // disk before the game starts. Each flood overwrites the file.
    std::ofstream(flood) << "lines " << f.lines << " out [00:00:02] [Render thread/INFO]: (flood) line\nexit 0\n";
    // Reset for each flood, so that after the loop the counter holds the lines of the last one
    // alone.
    lines.store(0);
    int before = exits.load();
    auto cmd = launch::build_launch_command(version, meta, settings, {"Bench", "id", "token"}, game_dir);
    cmd.environment.push_back("OSTREL_FAKE_GAME_SCENARIO=" + flood.string());
    auto f0 = Clock::now();
    auto pid = run(state, launch::spawn_game(state, cmd, meta, game_dir, settings, launch::ExitNotifier{}));
    if (!pid.ok()) return 1;
    while (exits.load() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Spans process start, reading and the exit event, plus up to about a millisecond of polling.
    f.seconds = ms(Clock::now() - f0) / 1000.0;
    f.rss_after = rss_kib();
    f.hwm_after = rss_kib("VmHWM:");
  }
  // The larger flood has to stay last in `floods`: this time, the `lines` counter and the scenario
  // file reused by the baseline all belong to the flood that ran last.
  const double reader_s = floods.back().seconds;

  // Baseline: the same program's output read by a plain loop that only counts line feeds.
  platform::SpawnOptions opts;
  auto env = platform::environment_without({});
  env.push_back("OSTREL_FAKE_GAME_SCENARIO=" + flood.string());
  opts.environment = env;
  opts.working_dir = game_dir.string();
  auto b0 = Clock::now();
  auto child = platform::spawn_piped({FAKE_JAVA}, opts);
  // Counting line feeds makes the buffer's borders harmless: a line split over two reads still has
  // its line feed in just one of them.
  std::uint64_t lf = 0;
  if (child.ok()) {
    ::close(child->stderr_fd);
    std::vector<char> buf(8192);
    ssize_t n;
    while ((n = ::read(child->stdout_fd, buf.data(), buf.size())) > 0) lf += std::count(buf.begin(), buf.begin() + n, '\n');
    ::close(child->stdout_fd);
    ::waitpid(child->pid, nullptr, 0);
  }
  // Includes the spawn and the wait for the child, to match the launcher's figure, which also runs
  // from start to exit.
  const double base_s = ms(Clock::now() - b0) / 1000.0;
  std::printf("readers, 10^6 lines at once:\n");
  std::printf("  launcher readers     %10.0f lines/s (%llu lines in %.3f s)\n", lines.load() / reader_s,
              static_cast<unsigned long long>(lines.load()), reader_s);
  std::printf("  baseline: read loop  %10.0f lines/s (%llu lines in %.3f s)\n", lf / base_s,
              static_cast<unsigned long long>(lf), base_s);
  std::printf("  launcher resident    %ld KiB before the floods (the baseline)\n", rss_before);
  for (const Flood& f : floods)
    std::printf("    after %8ld lines %7ld KiB (%+ld KiB), peak so far %ld KiB\n", f.lines, f.rss_after,
                f.rss_after - rss_before, f.hwm_after);

  // Warm Play.
  auto& fake = fakes::shared();
  state.http_client = http::build_client();
  drop_fixture::Options options;
  {
    std::ifstream in(FAKE_JAVA, std::ios::binary);
    options.java_program.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto served = drop_fixture::serve_drop(fake, options);
  // A pointer into `served`, which therefore has to outlive the plays below.
  state.subsystem<launch::PlayCatalogue>().catalogue = &served.catalogue;
  auth::store::OnDisk accounts;
  accounts.accounts.push_back(auth::Account{"bench-refresh", "bench-access", 4'000'000'000, {"0f1e2d3c4b5a69788796a5b4c3d2e1f0", "Bench"}});
  // Must repeat the id of the account added above. The accounts are saved before the first play,
  // whose arguments carry just the drop id.
  accounts.active = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  if (!auth::store::save(accounts).ok()) return 1;
  ::setenv("OSTREL_FAKE_GAME_SCENARIO", scenario.c_str(), 1);
  // Matched to the marks by position. The count is checked in the loop, the order is not, so a
  // reordered step in play would be printed under the wrong name.
  const std::vector<std::string> phase_names = {"instant path", "account folder", "details", "arguments", "AOT", "spawn"};
  std::vector<std::pair<std::string, Clock::time_point>> marks;
  state.subsystem<launch::PlayPhases>().mark = [&marks](std::string_view phase) { marks.emplace_back(phase, Clock::now()); };
  // One play through to the game's exit. The command line is built inside play, so the scenario is
  // passed through this process's environment, set above. As in the first loop, the exit count is
  // read before the start.
  auto play_once = [&]() -> bool {
    lib::Args args;
    args.add("dropId", std::string(drop_fixture::kDrop));
    int before_exit = exits.load();
    auto reply = run(state, launch::play(lib::CommandContext{&state, std::move(args)}));
    if (!reply.ok()) {
      std::fprintf(stderr, "play failed: %s\n", reply.error().message.c_str());
      return false;
    }
    while (exits.load() == before_exit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  };
  if (!play_once()) return 1;  // cold: the pipeline prepares the instance and the AOT run trains
  std::vector<std::vector<double>> phase_ms(phase_names.size());
  std::vector<double> play_total, play_bare;
  for (int i = 0; i < 50; ++i) {
    // Without this the marks of earlier plays, the cold one included, would pile up: 6 would
    // become 12 and the check below would fail.
    marks.clear();
    auto t0 = Clock::now();
    if (!play_once()) return 1;
    if (marks.size() != phase_names.size()) {
      std::fprintf(stderr, "play marked %zu steps\n", marks.size());
      return 1;
    }
    auto last = t0;
    for (std::size_t k = 0; k < marks.size(); ++k) {
      // A mark closes its step, which began at the mark before it or at t0. Marks at 2, 5 and 9 ms
      // give steps of 2, 3 and 4 ms.
      phase_ms[k].push_back(ms(marks[k].second - last));
      last = marks[k].second;
    }
    // Ends at the last mark, so waiting for the game to exit is left out.
    play_total.push_back(ms(marks.back().second - t0));
    auto b0 = Clock::now();
    auto bare = platform::spawn_program({"/bin/true"});
    play_bare.push_back(ms(Clock::now() - b0));
    if (bare.ok()) ::waitpid(*bare, nullptr, 0);
  }
  std::printf("warm Play -> process start, 50 runs through the play command:\n");
  for (std::size_t k = 0; k < phase_names.size(); ++k) show(phase_names[k].c_str(), phase_ms[k]);
  // The target is just part of the label; a slower p95 does not change the exit code.
  show("total (target p95 <= 250 ms)", play_total);
  show("baseline: bare /bin/true", play_bare);

  // With an error code, a failed removal does not throw after the results are printed.
  std::error_code ec;
  fs::remove_all(home, ec);
  return 0;
}
