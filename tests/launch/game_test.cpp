// The started game against the native fake java: what its output becomes ("game://log" batches,
// one "game://crashed", the tail), how its end is reported, stopping it, and the crash report.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "block_on.hpp"
#include "fake_game.hpp"
#include "fakes.hpp"
#include "launch/game.hpp"
#include "launch_helpers.hpp"
#include "paths/paths.hpp"
#include "settings/file.hpp"
#include "store_ipc/store_link.hpp"
#include "support/command_line.hpp"
#include "support/wait.hpp"
#include "util/digest.hpp"
#include "test_state.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kComponent = "java-runtime-fake";

class Game : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fakes::versions::isolate_data_folder();
    launch_test::install_runtime(kComponent, fakes::game::native_java());
  }
  void SetUp() override {
    fakes::shared().reset();
    dir_ = fs::temp_directory_path() / ("ostrel-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (pid_t g : groups_) ::kill(-g, SIGKILL);
    // The watch tasks finish before the next test (or the program's end) goes on.
    support::wait_until([] { return !fakes::test_state().running_games.any_running(); });
    fs::remove_all(dir_);
  }

  // Starts the native fake with the scenario; its pid.
  std::uint32_t start(const std::string& drop, const std::vector<std::string>& scenario,
                      std::vector<std::string> secrets = {}) {
    instance::InstanceMeta meta;
    meta.drop_id = drop;
    meta.java_component = kComponent;
    launch::LaunchCommand cmd;
    cmd.main_class = "net.fabricmc.loader.impl.launch.knot.KnotClient";
    cmd.environment.push_back(std::string(fakes::game::kScenarioVariable) + "=" +
                              fakes::game::write_scenario(dir_ / (drop + ".txt"), scenario).string());
    cmd.secrets = std::move(secrets);
    auto pid = fakes::block_on(launch::spawn_game(fakes::test_state(), cmd, meta, dir_, settings::Settings{}));
    EXPECT_TRUE(pid.ok());
    if (!pid.ok()) return 0;
    groups_.push_back(static_cast<pid_t>(*pid));
    return *pid;
  }
  util::json::Json exit_of(launch_test::Events& events, const std::string& drop) {
    return events.wait_for("game://exit", [&](const util::json::Json& p) { return p["drop_id"] == drop; });
  }

  fs::path dir_;
  std::vector<pid_t> groups_;
  static inline int counter_ = 0;
};

TEST_F(Game, OutputBecomesBatchesOfAtMost256Lines) {
  launch_test::Events events(fakes::test_state());
  start("batches", {"lines 1000 out", "sleep 300", "exit 0"});
  auto exit = exit_of(events, "batches");
  ASSERT_FALSE(exit.is_null());
  std::vector<std::size_t> sizes;
  for (const auto& e : events.named("game://log")) sizes.push_back(e.payload.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{256, 256, 256, 232}));
  auto lines = events.lines();
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 1000");
  EXPECT_EQ(exit, (util::json::Json{{"drop_id", "batches"}, {"code", 0}, {"killed", false}, {"crash_report", nullptr}}));
  EXPECT_FALSE(fakes::test_state().running_games.is_running("batches"));
}

TEST_F(Game, LinesAreCutAtLineFeedsWhateverTheBytes) {
  const std::string long_line(70'000, 'x');
  const struct {
    const char* name;
    std::vector<std::string> scenario;
    std::vector<std::string> lines;
  } cases[] = {
      {"partial-lines", {"raw-out par", "sleep 120", "raw-out tial\\nnext", "sleep 120", "raw-out  line\\n", "exit 0"},
       {"partial", "next line"}},
      {"crlf", {"raw-out a\\r\\nb\\r\\r\\nc\\rd\\n\\n", "exit 0"}, {"a", "b\r", "c\rd", ""}},
      {"invalid-utf8", {"raw-out bad \\xff\\xfe end\\n", "out after", "exit 0"}, {"bad \xEF\xBF\xBD\xEF\xBF\xBD end", "after"}},
      {"cut-long-line", {"out " + long_line, "out next", "exit 0"}, {std::string(launch::kMaxLineBytes, 'x'), "next"}},
      {"no-final-line-feed", {"raw-out last", "exit 0"}, {"last"}},
      {"stdout-closed", {"out one", "close-stdout", "err two", "exit 0"}, {"one", "two"}},
  };
  launch_test::Events events(fakes::test_state());
  for (const auto& c : cases) start(c.name, c.scenario);
  for (const auto& c : cases) {
    ASSERT_FALSE(exit_of(events, c.name).is_null()) << c.name;
    // The two streams have readers of their own: stdout's lines, then stderr's.
    std::vector<std::string> got, err;
    for (const auto& e : events.named("game://log"))
      for (const auto& entry : e.payload)
        if (entry["drop_id"] == c.name)
          (entry["stream"] == "stderr" ? err : got).push_back(entry["line"].get<std::string>());
    got.insert(got.end(), err.begin(), err.end());
    EXPECT_EQ(got, c.lines) << c.name;
  }
}

TEST_F(Game, TheCrashMarkerCountsOncePerRunWhereverItSitsInTheLine) {
  launch_test::Events events(fakes::test_state());
  start("marker", {"crash", "err #@!@# Game crashed! again", "crash", "exit 0"});
  // The game's logging library writes a time and thread prefix before the marker.
  start("prefixed", {"out [12:00:01] [Render thread/INFO]: #@!@# Game crashed! Crash report saved", "exit 0"});
  start("clean", {"out [12:00:01] [Render thread/INFO]: # @!@# Game crashed?", "exit 0"});
  // A line that is not valid UTF-8 does not end the stream's reading: the marker after it counts.
  start("after-bad-bytes", {"raw-out \\xff\\xfe\\n", "crash", "exit 0"});
  auto crashed = exit_of(events, "marker");
  auto prefixed = exit_of(events, "prefixed");
  auto clean = exit_of(events, "clean");
  auto after_bad = exit_of(events, "after-bad-bytes");
  EXPECT_TRUE(after_bad["crash_report"].is_string());
  std::map<std::string, int> crashes;
  for (const auto& e : events.named("game://crashed")) crashes[e.payload.get<std::string>()]++;
  EXPECT_EQ(crashes["marker"], 1);
  EXPECT_EQ(crashes["prefixed"], 1);
  EXPECT_EQ(crashes["clean"], 0);
  EXPECT_TRUE(crashed["crash_report"].is_string()) << "exit 0 after the marker is a crash";
  EXPECT_TRUE(prefixed["crash_report"].is_string()) << "a prefixed marker followed by exit 0 is a crash";
  EXPECT_TRUE(clean["crash_report"].is_null());
}

TEST_F(Game, TheExitIsNotHeldByAChildThatKeepsThePipes) {
  launch_test::Events events(fakes::test_state());
  start("child", {"out before", "child 60000", "out after", "exit 0"});
  auto exit = exit_of(events, "child");
  ASSERT_FALSE(exit.is_null());
  EXPECT_EQ(exit["code"], 0);
  // Everything the game wrote was read before the exit was decided.
  EXPECT_EQ(events.lines(), (std::vector<std::string>{"before", "after"}));
}

// The store link's token is a secret of the whole run: a game that prints it never puts it into
// the report (here a start that handed the game no secrets, as a benchmark side's hands none),
// nor a token in the link's header or variable (an earlier run's, say).
TEST_F(Game, TheStoreLinksTokenNeverReachesTheCrashReport) {
  auto& state = fakes::test_state();
  if (!store_ipc::published_endpoint()) state.runtime().spawn(store_ipc::run_store_link_server(state), "store link");
  ASSERT_TRUE(support::wait_until([] { return store_ipc::published_endpoint().has_value(); }));
  const std::string token = store_ipc::published_endpoint()->token;
  launch_test::Events events(state);
  start("link-token", {"out checkout with " + token + " now", "out X-Ostrel-Launcher: 0f1e2d3c4b5a69788796 (older)",
                       "out env OSTREL_LAUNCHER_TOKEN=a1b2c3d4e5f60718293a", "halt 1"});
  auto exit = exit_of(events, "link-token");
  ASSERT_TRUE(exit["crash_report"].is_string());
  std::ifstream in(exit["crash_report"].get<std::string>());
  const std::string tail = nlohmann::json::parse(in)["log_tail"];
  EXPECT_EQ(tail.find(token), std::string::npos) << tail;
  EXPECT_NE(tail.find("checkout with <redacted> now"), std::string::npos) << tail;
  EXPECT_NE(tail.find("X-Ostrel-Launcher: <redacted> (older)"), std::string::npos) << tail;
  EXPECT_NE(tail.find("env OSTREL_LAUNCHER_TOKEN=<redacted>"), std::string::npos) << tail;
}

TEST_F(Game, AGameThatDiesLeavesItsLast300LinesInTheCrashReport) {
  launch_test::Events events(fakes::test_state());
  start("halted", {"lines 350 out", "out Setting user: Alex", "out session secret-access-token-123 end", "halt 3"},
        {"secret-access-token-123"});
  auto exit = exit_of(events, "halted");
  ASSERT_TRUE(exit["crash_report"].is_string());
  EXPECT_EQ(exit["code"], 3);
  std::ifstream in(exit["crash_report"].get<std::string>());
  auto report = nlohmann::json::parse(in);
  const std::string tail = report["log_tail"];
  EXPECT_EQ(tail.find("line 52\n"), std::string::npos) << "only the last 300 lines";
  EXPECT_EQ(tail.rfind("line 53\n", 0), 0u);
  EXPECT_NE(tail.find("line 350\nSetting user: <redacted>\nsession <redacted> end"), std::string::npos);
  EXPECT_EQ(tail.find("secret-access-token"), std::string::npos);
  EXPECT_EQ(report["drop_id"], "halted");
  EXPECT_EQ(report["exit_code"], 3);

  start("segv", {"out going", "segv"});
  auto segv = exit_of(events, "segv");
  EXPECT_EQ(segv["code"], 128 + SIGSEGV);
  EXPECT_TRUE(segv["crash_report"].is_string());
}

TEST_F(Game, StopGameEndsEverySessionOfTheDropOnce) {
  launch_test::Events events(fakes::test_state());
  start("stopped", {"out running", "hang"});
  start("stopped", {"out running", "hang"});
  auto& games = fakes::test_state().running_games;
  ASSERT_EQ(games.session_counts()["stopped"], 2u);
  ASSERT_FALSE(events.wait_for("game://log").is_null());
  EXPECT_TRUE(launch::signal_stop(games, "stopped"));
  EXPECT_FALSE(launch::signal_stop(games, "stopped")) << "the second stop finds nothing running";
  auto first = exit_of(events, "stopped");
  EXPECT_EQ(first["killed"], true);
  EXPECT_TRUE(first["crash_report"].is_null()) << "a stopped game did not crash";
  events.wait_for_count("game://exit", 2);
  EXPECT_EQ(events.named("game://exit").size(), 2u);
}

TEST_F(Game, AProgramThatCannotStartRegistersNothing) {
  instance::InstanceMeta meta;
  meta.drop_id = "missing";
  meta.java_component = "java-runtime-not-installed";
  auto pid = fakes::block_on(launch::spawn_game(fakes::test_state(), {}, meta, dir_, settings::Settings{}));
  ASSERT_FALSE(pid.ok());
  EXPECT_EQ(pid.error().message, "Couldn't start Java — press Play again to repair it.");
  EXPECT_FALSE(fakes::test_state().running_games.is_running("missing"));
}

TEST_F(Game, TheGameSeesNoJavaOptionVariablesAndRunsInItsFolder) {
  const char* const variables[] = {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS", "JDK_AOT_VM_OPTIONS",
                                   "CLASSPATH", "_java_options"};
  for (const char* v : variables) ::setenv(v, "-Dinjected=1", 1);
  ::setenv("OSTREL_KEPT", "1", 1);
  launch_test::Events events(fakes::test_state());
  start("environment", {"exit 0"});
  ASSERT_FALSE(exit_of(events, "environment").is_null());
  for (const char* v : variables) ::unsetenv(v);
  std::ifstream in(dir_ / "fake-launch.json");
  auto record = nlohmann::json::parse(in);
  EXPECT_EQ(record["java_variables"], nlohmann::json::array());
  EXPECT_EQ(fs::canonical(record["cwd"].get<std::string>()), fs::canonical(dir_));
}

// A page that opens while a game runs reads back what the game wrote before it listened; an
// ended game's lines are no longer offered.
TEST_F(Game, WhatARunningGameWroteCanBeReadBack) {
  launch_test::Events events(fakes::test_state());
  start("read-back", {"out one", "err two", "hang"});
  auto has = [](const std::string& stream, const std::string& line) {
    return [=](const util::json::Json& batch) {
      for (const auto& e : batch)
        if (e["drop_id"] == "read-back" && e["stream"] == stream && e["line"] == line) return true;
      return false;
    };
  };
  ASSERT_FALSE(events.wait_for("game://log", has("stdout", "one")).is_null());
  ASSERT_FALSE(events.wait_for("game://log", has("stderr", "two")).is_null());
  auto of_game = [] {
    std::set<std::pair<std::string, std::string>> got;
    for (const auto& e : launch::running_game_log(fakes::test_state()))
      if (e["drop_id"] == "read-back") got.insert({e["stream"].get<std::string>(), e["line"].get<std::string>()});
    return got;
  };
  EXPECT_EQ(of_game(), (std::set<std::pair<std::string, std::string>>{{"stdout", "one"}, {"stderr", "two"}}));
  EXPECT_TRUE(launch::signal_stop(fakes::test_state().running_games, "read-back"));
  ASSERT_FALSE(exit_of(events, "read-back").is_null());
  EXPECT_TRUE(of_game().empty());
}

// Lines of the two streams carry one count of reading order: a stderr line read between two
// stdout lines is numbered between them in its event, and the read-back lists the three so,
// whatever order the two streams' batches were sent in.
TEST_F(Game, LinesOfBothStreamsKeepTheOrderTheyWereRead) {
  launch_test::Events events(fakes::test_state());
  const fs::path go1 = dir_ / "go1", go2 = dir_ / "go2";
  start("order", {"out one", "wait-file " + go1.string(), "err two", "wait-file " + go2.string(), "out three", "hang"});
  auto line_of = [&](const std::string& line) {
    auto batch = events.wait_for("game://log", [&](const util::json::Json& b) {
      for (const auto& e : b)
        if (e["drop_id"] == "order" && e["line"] == line) return true;
      return false;
    });
    for (const auto& e : batch)
      if (e["line"] == line) return e;
    return util::json::Json();
  };
  auto one = line_of("one");
  std::ofstream(go1).put('\n');
  auto two = line_of("two");
  std::ofstream(go2).put('\n');
  auto three = line_of("three");
  ASSERT_TRUE(one.contains("seq") && two.contains("seq") && three.contains("seq")) << one << two << three;
  EXPECT_LT(one["seq"].get<std::uint64_t>(), two["seq"].get<std::uint64_t>());
  EXPECT_LT(two["seq"].get<std::uint64_t>(), three["seq"].get<std::uint64_t>());
  std::vector<util::json::Json> read_back;
  for (const auto& e : launch::running_game_log(fakes::test_state()))
    if (e["drop_id"] == "order") read_back.push_back(e);
  EXPECT_EQ(read_back, (std::vector<util::json::Json>{one, two, three}));
  EXPECT_TRUE(launch::signal_stop(fakes::test_state().running_games, "order"));
  ASSERT_FALSE(exit_of(events, "order").is_null());
}

// The game's arguments travel in a file the JVM reads itself: the command line, which every
// local user can read, holds only the program and the file's name; the JVM reads back exactly
// the arguments written, whatever their characters; the file is gone once the game is up.
TEST_F(Game, TheArgumentsReachTheRuntimeThroughAFileAndNotTheCommandLine) {
  FAKES_REQUIRE_JDK(jdk);
  const fs::path forwarder = dir_ / "java";
  std::ofstream(forwarder) << fakes::game::java_forwarder(jdk);
  fs::permissions(forwarder, fs::perms::owner_all);
  launch_test::install_runtime("java-runtime-jdk", forwarder);
  instance::InstanceMeta meta;
  meta.drop_id = "argument-file";
  meta.java_component = "java-runtime-jdk";
  const std::string token = "secret-access-token-0123456789";
  const std::vector<std::string> odd = {"plain", "two words", "", "quote \" inside", "back\\slash\\",
                                        "C:\\Users\\x y\\", "'single'", "# not a comment", "tab\there",
                                        "line\nfeed", "carriage\rreturn", "ünïcödé ✓",
                                        "@not-a-file", "${auth_xuid}"};
  launch::LaunchCommand cmd;
  cmd.jvm_args = {"-cp", fakes::game::game_jar().string() + ":" + fakes::game::loader_jar().string(),
                  "-Dostrel.odd=a b\"c\\d #e"};
  cmd.main_class = fakes::game::kLoaderMainClass;
  cmd.game_args = odd;
  cmd.game_args.insert(cmd.game_args.end(), {"--accessToken", token});
  cmd.environment.push_back(std::string(fakes::game::kScenarioVariable) + "=" +
                            fakes::game::write_scenario(dir_ / "argument-file.txt", {"out up", "hang"}).string());
  launch_test::Events events(fakes::test_state());
  auto pid = fakes::block_on(launch::spawn_game(fakes::test_state(), cmd, meta, dir_, settings::Settings{}));
  ASSERT_TRUE(pid.ok());
  groups_.push_back(static_cast<pid_t>(*pid));

  const std::string cmdline = support::raw_command_line(static_cast<pid_t>(*pid));
  EXPECT_EQ(cmdline.find(token), std::string::npos);
  EXPECT_EQ(cmdline.find("two words"), std::string::npos);
  const std::vector<std::string> argv = support::split_command_line(cmdline);
  // The runtime and its one argument file; the fake's forwarder script may still be the one
  // running (its interpreter first) before it hands over to the runtime.
  ASSERT_GE(argv.size(), 2u) << cmdline;
  ASSERT_LE(argv.size(), 3u) << cmdline;
  ASSERT_EQ(argv.back().front(), '@');
  const fs::path file = argv.back().substr(1);
  EXPECT_EQ(file.parent_path(), launch::argument_file_dir());

  const fs::path record_file = dir_ / "fake-launch.json";
  for (int i = 0; i < 24000 && !fs::exists(record_file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(record_file));
  std::ifstream in(record_file);
  auto record = nlohmann::json::parse(in);
  std::vector<std::string> want = odd;
  want.insert(want.end(), {"--accessToken", "sha256:" + util::sha256_hex(token)});
  EXPECT_EQ(record["argv"].get<std::vector<std::string>>(), want);
  EXPECT_EQ(record["properties"]["ostrel.odd"], "a b\"c\\d #e");
  for (int i = 0; i < 24000 && fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(fs::exists(file)) << "the file outlives the game's start";
  EXPECT_TRUE(launch::signal_stop(fakes::test_state().running_games, "argument-file"));
  ASSERT_FALSE(exit_of(events, "argument-file").is_null());
}

// The argument file is the player's alone, and a file that a launcher which died left behind
// goes with the next start's.
TEST_F(Game, ArgumentFilesArePrivateAndLeftoversAreSwept) {
  const fs::path folder = launch::argument_file_dir();
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const fs::path leftover = folder / "game-0011223344556677.args";
  std::ofstream(leftover) << "\"--accessToken\"\n\"old\"\n";
  auto& state = fakes::test_state();
  auto first = launch::write_argument_file(state, {"a b", "--accessToken", "t"});
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(*first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream in(*first, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\"a b\"\n\"--accessToken\"\n\"t\"\n");
  // A second start keeps the file of the first, whose game may not have read it yet.
  auto second = launch::write_argument_file(state, {"b"});
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(fs::exists(*first));
  launch::release_argument_file(state, *first);
  launch::release_argument_file(state, *second);
  EXPECT_FALSE(fs::exists(*first));
  EXPECT_FALSE(fs::exists(*second));
}

// Argument files a launcher left when it ended during a start are gone once the next launcher is
// up, before any Play; a start's file under way stays.
TEST_F(Game, ArgumentFilesLeftByAnEndedLauncherAreSweptAtStartUp) {
  auto& state = fakes::test_state();
  auto held = launch::write_argument_file(state, {"--accessToken", "held"});
  ASSERT_TRUE(held.ok()) << held.error().message;
  const fs::path leftover = launch::argument_file_dir() / "game-8899aabbccddeeff.args";
  std::ofstream(leftover) << "\"--accessToken\"\n\"left\"\n";
  launch::sweep_argument_files(state);
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(*held)) << "the file of a start under way";
  launch::release_argument_file(state, *held);
}

// An LD_LIBRARY_PATH entry that holds a libjvm.so makes the Java launcher start itself again with
// the argument file expanded onto its command line: the game's environment has no such entry, and
// no variable when nothing else is left; other entries stay in their order.
TEST_F(Game, TheGameSeesNoLibraryPathEntryThatHoldsARuntime) {
  const fs::path runtime = dir_ / "other-runtime" / "server", plain = dir_ / "plain";
  fs::create_directories(runtime);
  fs::create_directories(plain);
  std::ofstream(runtime / "libjvm.so") << "";
  fs::create_directories(dir_ / "relative-runtime");
  std::ofstream(dir_ / "relative-runtime" / "libjvm.so") << "";
  struct Case {
    const char* what;
    std::string value;
    std::optional<std::string> seen;  // LD_LIBRARY_PATH in the game, none when absent
  } cases[] = {
      {"a runtime's folder alone", runtime.string(), std::nullopt},
      {"a runtime's folder between plain ones", plain.string() + ":" + runtime.string() + ":/usr/lib",
       plain.string() + ":/usr/lib"},
      {"a runtime's folder after ';'", plain.string() + ";" + runtime.string(), plain.string()},
      {"a folder relative to the game's", "relative-runtime:" + plain.string(), plain.string()},
      {"an empty entry (the game's folder)", ":" + plain.string(), plain.string()},
      {"plain folders only", plain.string() + ":/usr/lib", plain.string() + ":/usr/lib"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ::setenv("LD_LIBRARY_PATH", c.value.c_str(), 1);
    launch_test::Events events(fakes::test_state());
    const std::string drop = "library-path-" + std::to_string(n++);
    const std::uint32_t pid = start(drop, {"out up", "hang"});
    ::unsetenv("LD_LIBRARY_PATH");
    ASSERT_NE(pid, 0u) << c.what;
    auto of_drop = [&](const util::json::Json& batch) { return batch.size() > 0 && batch[0]["drop_id"] == drop; };
    ASSERT_FALSE(events.wait_for("game://log", of_drop).is_null()) << c.what;
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    const std::string environ{std::istreambuf_iterator<char>(in), {}};
    std::optional<std::string> seen;
    for (std::size_t at = 0; at < environ.size();) {
      std::size_t nul = std::min(environ.find('\0', at), environ.size());
      const std::string entry = environ.substr(at, nul - at);
      if (entry.starts_with("LD_LIBRARY_PATH=")) seen = entry.substr(16);
      at = nul + 1;
    }
    EXPECT_EQ(seen, c.seen) << c.what;
    EXPECT_TRUE(launch::signal_stop(fakes::test_state().running_games, drop));
    ASSERT_FALSE(exit_of(events, drop).is_null()) << c.what;
  }
}

// A benchmark side hears of its game's end once: the exit, or that there is none to hear of.
TEST_F(Game, TheExitNotifierHearsOnceOfTheExitOrOfNone) {
  struct Heard {
    std::mutex m;
    std::vector<std::optional<std::int32_t>> codes;  // nullopt inside: told "lost"
    std::vector<bool> exits;
  };
  auto notifier = [](std::shared_ptr<Heard> h) {
    return launch::ExitNotifier([h](const std::optional<launch::GameExit>& e) {
      std::lock_guard lock(h->m);
      h->exits.push_back(e.has_value());
      h->codes.push_back(e ? e->code : std::nullopt);
    });
  };
  instance::InstanceMeta meta;
  meta.drop_id = "notified";
  meta.java_component = kComponent;
  launch::LaunchCommand cmd;
  cmd.environment.push_back(std::string(fakes::game::kScenarioVariable) + "=" +
                            fakes::game::write_scenario(dir_ / "notified.txt", {"exit 3"}).string());
  auto ran = std::make_shared<Heard>();
  launch_test::Events events(fakes::test_state());
  auto pid = fakes::block_on(launch::spawn_game(fakes::test_state(), cmd, meta, dir_, settings::Settings{}, notifier(ran)));
  ASSERT_TRUE(pid.ok());
  groups_.push_back(static_cast<pid_t>(*pid));
  ASSERT_FALSE(exit_of(events, "notified").is_null());
  support::wait_until([&] {
    std::lock_guard lock(ran->m);
    return !ran->exits.empty();
  });
  {
    std::lock_guard lock(ran->m);
    EXPECT_EQ(ran->exits, std::vector<bool>{true});
    EXPECT_EQ(ran->codes, (std::vector<std::optional<std::int32_t>>{3}));
  }

  // A game that never started has no end to report: the notifier is told so, once.
  auto never = std::make_shared<Heard>();
  meta.drop_id = "never";
  meta.java_component = "java-runtime-not-installed";
  EXPECT_FALSE(fakes::block_on(launch::spawn_game(fakes::test_state(), {}, meta, dir_, settings::Settings{}, notifier(never))).ok());
  EXPECT_EQ(never->exits, std::vector<bool>{false});
}

}  // namespace
