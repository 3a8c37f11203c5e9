// Play end to end from an empty data folder: the pipeline against the fakes, then the fake game
// on a JDK >= 24 through the fake loader, with the launcher's real flags; stop_game after it.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "drop_fixture.hpp"
#include "fake_game.hpp"
#include "fakes.hpp"
#include "http/client.hpp"
#include "launch/aot.hpp"
#include "launch/play.hpp"
#include "launch_helpers.hpp"
#include "play_calls.hpp"
#include "lib/command_table.hpp"
#include "paths/paths.hpp"
#include "presence/worker.hpp"
#include "store_ipc/store_link.hpp"
#include "support/command_line.hpp"
#include "support/wait.hpp"
#include "util/digest.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kToken = "seeded-access-token-0123456789abcdef";
constexpr const char* kId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

lib::AppState& state() { return launch_test::play_state(); }
using launch_test::call;

// Whether `instance` holds a training run's recording (each has a file of its own fingerprint).
bool has_recording(const fs::path& instance) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(instance, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("ostrel-aot") && name.ends_with(".aotconf")) return true;
  }
  return false;
}

// Every file under `dir` and every event, searched for `needle`; what holds it.
std::vector<std::string> holders(const fs::path& dir, const std::string& needle, launch_test::Events& events) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && bytes_of(it->path()).find(needle) != std::string::npos) out.push_back(it->path().string());
  for (const auto& e : events.all())
    if (e.payload.dump().find(needle) != std::string::npos) out.push_back("event " + e.name);
  return out;
}

TEST(Play, FromAnEmptyDataFolderToTheFakeGameAndBack) {
  fakes::versions::isolate_data_folder();
  FAKES_REQUIRE_JDK(jdk);
  auto& fake = fakes::shared();
  fake.reset();
  drop_fixture::Options options;
  options.client_jar = bytes_of(fakes::game::game_jar());
  options.loader_jar = bytes_of(fakes::game::loader_jar());
  options.java_program = fakes::game::java_forwarder(jdk);
  options.extra_game_args = {"--accessToken", "${auth_access_token}"};
  // This test follows the AOT cache's training run, which the fake's forwarder otherwise leaves out.
  ::setenv("OSTREL_FAKE_GAME_AOT", "1", 1);
  auto served = drop_fixture::serve_drop(fake, options);
  state().subsystem<launch::PlayCatalogue>().catalogue = &served.catalogue;
  auth::store::OnDisk store;
  store.accounts.push_back(auth::Account{"refresh-secret-0123456789", kToken, 4'000'000'000, {kId, "Alex"}});
  store.active = kId;
  ASSERT_TRUE(auth::store::save(store).ok());

  state().runtime().spawn(store_ipc::run_store_link_server(state()), "store link");
  support::wait_until([] { return store_ipc::published_endpoint().has_value(); });
  auto link = store_ipc::published_endpoint();
  ASSERT_TRUE(link);

  launch_test::Events events(state());
  auto started = call("play", R"({"dropId": "26.1"})");
  ASSERT_TRUE(started.resolved) << started.body;
  auto reply = nlohmann::json::parse(started.body);
  ASSERT_TRUE(reply.is_number_unsigned()) << "the reply is a bare pid";
  const pid_t pid = reply.get<pid_t>();

  const fs::path game_dir = paths::instances_dir() / "26.1" / "accounts" / kId;
  const fs::path record_file = fs::exists(game_dir) ? game_dir / "fake-launch.json" : paths::instances_dir() / "26.1" / "fake-launch.json";
  ASSERT_TRUE(support::wait_until([&] { return fs::exists(record_file); })) << "the fake game never started";
  auto record = nlohmann::json::parse(bytes_of(record_file));
  EXPECT_EQ(record["loader"], "fake-loader");
  EXPECT_EQ(record["pid"], pid);
  EXPECT_EQ(record["java_variables"], nlohmann::json::array());
  auto args = record["input_arguments"];
  std::vector<std::string> flags;
  for (const auto& a : args) flags.push_back(a.get<std::string>());
  auto at = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < flags.size(); ++i)
      if (flags[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  ASSERT_GE(at("-Xmx"), 0);
  EXPECT_EQ(flags[at("-Xmx") + 1].substr(0, 4), "-Xms");
  EXPECT_LT(at("-Dfabric.modsFolder="), at("-Xmx"));
  EXPECT_LT(at("--enable-native-access"), at("-Dostrel.presence="));
  EXPECT_LT(at("-Dostrel.presence="), at("-Dostrel.discord.app="));
  EXPECT_LT(at("-Dostrel.discord.app="), at("-Dostrel.play.t0="));
  EXPECT_EQ(flags[at("-Dostrel.discord.app=")], std::string("-Dostrel.discord.app=") + presence::application_id())
      << "the game shows the presence worker's application";
  EXPECT_EQ(at("-Dostrel.launcher.token"), -1) << "the store-link token is never on the command line";
  ASSERT_GE(at("-Dostrel.launcher.port="), 0);
  EXPECT_EQ(flags[at("-Dostrel.launcher.port=")], "-Dostrel.launcher.port=" + std::to_string(link->port));
  EXPECT_FALSE(record["gc_names"].empty());
  const std::string cp = record["classpath_text"];
  EXPECT_NE(cp.find(':'), std::string::npos);
  EXPECT_EQ(cp.find(';'), std::string::npos);
  std::vector<std::string> argv;
  for (const auto& a : record["argv"]) argv.push_back(a.get<std::string>());
  auto tok = std::find(argv.begin(), argv.end(), "--accessToken");
  ASSERT_NE(tok, argv.end());
  EXPECT_EQ(*(tok + 1), "sha256:" + util::sha256_hex(kToken));

  // The command line, which every local user can read, holds no argument of the game.
  const std::string cmdline = support::raw_command_line(pid);
  EXPECT_EQ(cmdline.find(kToken), std::string::npos);
  EXPECT_EQ(cmdline.find("--accessToken"), std::string::npos);
  EXPECT_NE(cmdline.find(std::string(1, '\0') + "@"), std::string::npos) << "the arguments come from a file";

  // The first start of the drop trains the AOT cache; once the game is up its runtime has written
  // the training configuration (asked from inside, as the in-game mod does), so a stop still
  // leaves a cache behind and the next start uses it.
  const fs::path instance = paths::instances_dir() / "26.1";
  const bool ends_recording = jdk.feature >= launch::kAotEndRecordingFeature;
  auto recorded_line = [](const util::json::Json& batch) {
    for (const auto& e : batch)
      if (e["line"].get<std::string>().find("AOTConfiguration recorded: ") != std::string::npos) return true;
    return false;
  };
  if (ends_recording)
    EXPECT_FALSE(events.wait_for("game://log", recorded_line).is_null())
        << "the training run's configuration was written while it ran";

  auto stop = call("stop_game", R"({"dropId": "26.1"})");
  EXPECT_TRUE(stop.resolved);
  auto exit = events.wait_for("game://exit");
  EXPECT_EQ(exit["killed"], true);
  if (ends_recording) {
    // The assembly writes the fingerprint, then removes the configuration as its last step.
    support::wait_until([&] {
      return fs::exists(instance / launch::kAotFingerprint) && !has_recording(instance) &&
             !launch::training_claimed(state(), "26.1");
    });
    EXPECT_TRUE(fs::exists(instance / launch::kAotFingerprint)) << "the stopped training run was assembled";
    EXPECT_TRUE(fs::exists(instance / launch::kAotCache));
    EXPECT_FALSE(has_recording(instance));
    EXPECT_FALSE(fs::exists(instance / launch::kAotTries)) << "a cache resets the count of training runs";
  }
  auto again = call("stop_game", R"({"dropId": "26.1"})");
  EXPECT_FALSE(again.resolved);
  EXPECT_NE(again.body.find("26.1 is not running"), std::string::npos);

  // Training runs whose game quits soon after its title screen: each exit is clean, never a crash,
  // and the run becomes a cache. The runtime writes the configuration once: never for a request
  // and for its exit at once, which would bring it down.
  const fs::path scenario = instance / "quits-after-title.txt";
  std::ostringstream table;
  table << "exit after the start-up line | code | crash report | cache\n";
  for (int ms : {300, 800, 1000, 1200, 1500, 2000, 4000, 8000}) {
    // The last run's assembly is done (it held the drop's training claim until then).
    support::wait_until([&] { return !launch::training_claimed(state(), "26.1"); });
    for (const char* f : {launch::kAotCache, launch::kAotConf, launch::kAotFingerprint, launch::kAotPending, launch::kAotTries})
      fs::remove(instance / f);
    fakes::game::write_scenario(scenario, {"startup 1.0", "sleep " + std::to_string(ms), "exit 0"});
    ::setenv(fakes::game::kScenarioVariable, scenario.c_str(), 1);
    launch_test::Events row(state());
    auto played = call("play", R"({"dropId": "26.1"})");
    ::unsetenv(fakes::game::kScenarioVariable);
    ASSERT_TRUE(played.resolved) << played.body;
    auto ended = row.wait_for("game://exit");
    ASSERT_FALSE(ended.is_null()) << ms;
    EXPECT_EQ(ended["code"], 0) << ms << " ms";
    EXPECT_EQ(ended["killed"], false) << ms << " ms";
    EXPECT_TRUE(ended["crash_report"].is_null()) << ms << " ms";
    EXPECT_TRUE(row.named("game://crashed").empty()) << ms << " ms";
    // The assembly consumes the record and removes the configuration as its last step.
    // The claim goes once the assembly is done: the next row's start may train again.
    support::wait_until([&] {
      return !fs::exists(instance / launch::kAotPending) && !has_recording(instance) &&
             !launch::training_claimed(state(), "26.1");
    });
    const bool cached = fs::exists(instance / launch::kAotFingerprint) && fs::exists(instance / launch::kAotCache);
    EXPECT_TRUE(cached) << ms << " ms: the training run became a cache";
    bool hs_err = false;
    for (const auto& e : fs::directory_iterator(record_file.parent_path()))
      hs_err |= e.path().filename().string().starts_with("hs_err");
    EXPECT_FALSE(hs_err) << ms << " ms: the runtime crashed";
    table << ms << " ms | " << ended["code"].dump() << " | " << ended["crash_report"].dump() << " | "
          << (cached ? "assembled" : "none") << "\n";
  }
  std::cout << table.str();
  fs::remove(scenario);

  // The access token is nowhere but in the game's own argument (which the record hashes).
  for (const auto& secret : {std::string(kToken), link->token})
    for (const auto& h : holders(paths::data_dir(), secret, events)) ADD_FAILURE() << "a secret is in " << h;
  ::kill(-pid, SIGKILL);
}

}  // namespace
