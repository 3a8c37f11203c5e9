/*
 * Drives a Settler through a fake host and checks which drop is chosen, when a run prepares it and
 * when a run ends without effect. Records written by install() and the fake clock together set the
 * age of a setup; the outcome is read back from the fake's prepared list, events and preread
 * count. The fixture clears the instances folder around its tests, since the choice depends on
 * what is installed. The last test uses a tree of its own to check how many bytes a preread takes
 * from launch files and from a world.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <mutex>

#include "support/home.hpp"
#include "support/wait.hpp"
#include "block_on.hpp"
#include "instance/meta.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "settle/settle.hpp"

namespace fs = std::filesystem;
using instance::InstanceMeta;

namespace {

// Blocks the test thread until the task has finished on the test runtime. T cannot be void,
// because the awaited value goes into set_value; callers with nothing to return wrap their work in
// a Task<bool>.
template <typename T>
T run(lib::Task<T> task) {
  std::promise<T> p;
  auto f = p.get_future();
  // The task is passed as a parameter, so it lives in the coroutine's own frame after the lambda
  // is gone. The pointer to p stays valid because get() keeps this function from returning before
  // the value is set.
  lib::spawn(
      fakes::test_runtime().executor(),
      [](lib::Task<T> t, std::promise<T>* out) -> lib::Task<void> { out->set_value(co_await std::move(t)); }(std::move(task), &p));
  return f.get();
}

InstanceMeta record(const std::string& drop, std::uint64_t at) {
  InstanceMeta m;
  m.drop_id = drop;
  m.version_id = drop;
  m.java_component = "java-runtime-delta";
  m.main_class = "net.minecraft.client.main.Main";
  m.asset_index_id = "29";
  m.last_setup_unix = at;
  return m;
}

// A failed assertion leaves only this helper; the calling test carries on.
void install(const std::string& drop, std::uint64_t at) { ASSERT_TRUE(instance::save_instance_meta(record(drop, at)).ok()); }

// A host whose clock, games, check and preparation the test controls.
struct FakeHost {
  // Guards prepared and events, which the callbacks append to while a run is in progress.
  std::mutex m;
  std::vector<std::string> prepared;
  std::vector<std::string> events;
  int prereads = 0;
  bool game = false;
  bool check_passes = true;
  bool fail = false;
  std::int64_t now = 2'000'000'000;
  lib::async::Mutex lock;
  settings::Settings settings;

  // The callbacks capture this and the host points to lock, so the fake must stay in place and
  // outlive any Settler built from it.
  settle::SettleHost host() {
    settle::SettleHost h;
    h.game_running = [this] { return game; };
    h.load_settings = [this] { return settings; };
    h.prepare = [this](std::string drop, settings::Settings) -> lib::Task<lib::Result<InstanceMeta>> {
      {
        std::lock_guard l(m);
        prepared.push_back(drop);
      }
      // The attempt is already recorded here, so a failed preparation still counts as one in
      // prepared.
      if (fail) co_return lib::fail(lib::CommandError::http("offline"));
      co_return record(drop, static_cast<std::uint64_t>(now));
    };
    // Reads the record from disk on each call, so a run sees a setup that was refreshed while it
    // waited. With check_passes off, even a recent record is reported as unusable.
    h.check = [this](const std::string& drop, const settings::Settings&, std::int64_t) -> std::optional<InstanceMeta> {
      if (!check_passes) return std::nullopt;
      return instance::load_instance_meta(drop);
    };
    h.emit = [this](const settle::SettleState& s) {
      std::lock_guard l(m);
      events.push_back(settle::settle_state_json(s));
    };
    h.preread = [this] { ++prereads; };
    h.now_unix = [this] { return now; };
    h.sleep = [](std::chrono::nanoseconds) -> lib::Task<void> { co_return; };  // the delay is the test's business
    h.lock = &lock;
    return h;
  }
};

class Settle : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(paths::instances_dir()); }
  void TearDown() override { fs::remove_all(paths::instances_dir()); }
};

}  // namespace

TEST_F(Settle, ChoosesLastPlayedOrTheNewestSetup) {
  settings::Settings s;
  EXPECT_EQ(settle::choose_drop(s), std::nullopt);
  install("26.1", 100);
  install("26.2", 300);
  install("26.3", 300);
  install("26.0", 200);
  EXPECT_EQ(settle::choose_drop(s), "26.3");  // equal times: the greater name
  // Not usable as a drop name, so the choice falls back to the newest setup.
  s.last_played = "..";
  EXPECT_EQ(settle::choose_drop(s), "26.3");
  s.last_played = "26.1";
  EXPECT_EQ(settle::choose_drop(s), "26.1");
  s.last_played = "not-installed";
  EXPECT_EQ(settle::choose_drop(s), "not-installed");  // a run for it then ends silently
}

TEST_F(Settle, GenerationsAndWhatARunDecides) {
  struct Case {
    const char* what;
    std::uint64_t age;
    bool check_passes;
    bool game;
    bool superseded;
    bool fail;
    bool prepares;
  };
  // The limit is inclusive: at 21,600 seconds nothing is prepared, at 21,601 the drop is.
  const Case cases[] = {
      {"settled six hours ago", 21'600, true, false, false, false, false},
      {"one second older", 21'601, true, false, false, false, true},
      {"record from the future", 0, true, false, false, false, false},
      {"check fails a minute after setup", 60, false, false, false, false, true},
      {"a game runs", 100'000, true, true, false, false, false},
      {"superseded by a later request", 100'000, true, false, true, false, false},
      {"preparation fails", 100'000, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(paths::instances_dir());
    FakeHost fake;
    fake.check_passes = c.check_passes;
    fake.game = c.game;
    fake.fail = c.fail;
    // Age 0 marks the future case: the record is stamped 2,000,000,050, 50 seconds ahead of the
    // clock. An age of 60 gives 1,999,999,940.
    std::uint64_t at = c.age == 0 ? static_cast<std::uint64_t>(fake.now) + 50 : static_cast<std::uint64_t>(fake.now) - c.age;
    install("26.1", at);
    settle::Settler settler(fake.host());
    std::uint64_t g = settler.next_generation();
    // Taking another generation makes g outdated, so the run started with g must do nothing.
    if (c.superseded) settler.next_generation();
    // The closure is a temporary, but it lasts until the end of this full expression, and run()
    // blocks inside it, so the captured references stay valid.
    run([&]() -> lib::Task<bool> {
      co_await settler.run("test", std::chrono::nanoseconds(0), g);
      co_return true;
    }());
    EXPECT_EQ(fake.prepared.size(), c.prepares ? 1u : 0u) << c.what;
    if (c.prepares) {
      // The closing event carries the result in ok, which is null while busy. A preread follows
      // only a successful preparation.
      std::string end = std::string(R"({"busy":false,"drop_id":"26.1","ok":)") + (c.fail ? "false" : "true") + "}";
      EXPECT_EQ(fake.events, (std::vector<std::string>{R"({"busy":true,"drop_id":"26.1","ok":null})", end})) << c.what;
      EXPECT_EQ(fake.prereads, c.fail ? 0 : 1) << c.what;
    } else {
      EXPECT_TRUE(fake.events.empty()) << c.what;
      EXPECT_EQ(fake.prereads, 0) << c.what;
    }
  }
}

TEST_F(Settle, APendingLaunchCountsAsAGameAndTheLockIsRechecked) {
  FakeHost fake;
  install("26.1", static_cast<std::uint64_t>(fake.now) - 100'000);
  settle::Settler settler(fake.host());
  {
    // Counts as a pending launch until the scope closes. The record is 100,000 seconds old, so
    // without it the run would prepare the drop.
    auto launch = settler.begin_launch();
    run([&]() -> lib::Task<bool> {
      co_await settler.run("test", std::chrono::nanoseconds(0), settler.next_generation());
      co_return true;
    }());
    EXPECT_TRUE(fake.prepared.empty());
  }
  // A Play holds the lock and refreshes the record meanwhile: the waiting run finds it settled.
  auto guard = fake.lock.try_lock();
  ASSERT_TRUE(guard);
  std::promise<void> done;
  auto body = [&]() -> lib::Task<void> {  // named: the coroutine refers to it until it ends
    co_await settler.run("test", std::chrono::nanoseconds(0), settler.next_generation());
    done.set_value();
  };
  lib::spawn(fakes::test_runtime().executor(), body());
  EXPECT_TRUE(support::wait_until([&] { return fake.lock.waiting() != 0; })) << "the run waiting for the lock";
  // Written only once the run is queued on the lock; earlier, its first look at the record could
  // already find it settled and the second look would go untested.
  install("26.1", static_cast<std::uint64_t>(fake.now));
  guard->release();
  ASSERT_EQ(done.get_future().wait_for(support::kEventCeiling), std::future_status::ready) << "the run's end";
  EXPECT_TRUE(fake.prepared.empty());
}

TEST(Preread, BudgetsAndWorldOrder) {
  const fs::path root = support::home() / "preread";
  fs::remove_all(root);
  const fs::path inst = root / "instances" / "26.1", java = root / "java";
  // Sets the length without writing data, so files of several hundred MiB or more take hardly any
  // disk space where sparse files are supported.
  auto sparse = [](const fs::path& p, off_t size) {
    fs::create_directories(p.parent_path());
    int fd = ::open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  };
  InstanceMeta meta = record("26.1", 1);
  // The missing jar must add nothing to the total and not stop the preread.
  meta.classpath = {(root / "libraries" / "a.jar").string(), (root / "libraries" / "missing.jar").string()};
  sparse(root / "libraries" / "a.jar", 600ll << 20);
  fs::create_directories(inst / "mods" / "a-folder");
  sparse(inst / "mods" / "m.jar", 1 << 20);
  ASSERT_EQ(::mkfifo((inst / "mods" / "p.jar").c_str(), 0600), 0);  // skipped, never waited on
  // The folder name matches java_component from record(), which is how the runtime's file is
  // found.
  sparse(java / "java-runtime-delta" / "lib" / "modules", 100ll << 20);
  const fs::path w = inst / "saves" / "World";
  sparse(w / "level.dat", 1 << 20);
  sparse(w / "region" / "r.0.0.mca", 3ll << 30);

  // 701 MiB of launch files leave more than 1 GiB, but the world gets 1 GiB at most.
  settle::PrereadTotals t = settle::preread_drop(meta, root / "instances", java);
  // 600 MiB of library, 1 MiB of mod and 100 MiB of Java modules; the folder and the pipe add
  // nothing.
  EXPECT_EQ(t.launch_bytes, 701ull << 20);
  EXPECT_GE(t.world_bytes, 1ull << 30);
  // Reading may pass the world's limit slightly, by less than 2 MiB.
  EXPECT_LT(t.world_bytes, (1ull << 30) + (1ull << 20) * 2);

  // Launch files over the budget: reading stops inside the file, no world part.
  t = settle::preread_drop(meta, root / "instances", java, 500ull << 20);
  EXPECT_EQ(t.launch_bytes, 500ull << 20);
  EXPECT_EQ(t.world_bytes, 0u);

  // A missing file and a folder both count as zero bytes rather than as an error.
  EXPECT_EQ(settle::warm_file(root / "libraries" / "missing.jar", 1 << 30), 0u);
  EXPECT_EQ(settle::warm_file(inst / "mods" / "a-folder", 1 << 30), 0u);
  fs::remove_all(root);
}
