// Play of the 26.1 drop through the fakes with built-in catalogue entries beside the test drop's
// own mods: a pin whose address is composed from its ids and whose size no source gives is
// installed when the fake mod CDN serves bytes of its SHA-512 and refused when they differ; Iris
// Shaders 1.11.3 beside Sodium 0.8.9, as the 26.1 drops pair them, stops Play with the sentence for
// an unmet dependency instead of starting a game that cannot load. The game is a shell script
// that sleeps, so no JDK is needed.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>

#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "drop_fixture.hpp"
#include "fake_modrinth.hpp"
#include "fakes.hpp"
#include "fixtures/mods/mod_jars.hpp"
#include "launch/play.hpp"
#include "launch_helpers.hpp"
#include "paths/paths.hpp"
#include "play_calls.hpp"
#include "settings/file.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
constexpr const char* kCdn = "cdn.modrinth.com";
constexpr const char* kSleepingGame = "#!/bin/sh\nwhile :; do sleep 1; done\n";

lib::AppState& state() { return launch_test::play_state(); }
using launch_test::call;

drops::ModPin builtin(const std::string& drop, const std::string& slug) {
  auto pins = drops::pins_for_version(drop);
  EXPECT_TRUE(pins.ok());
  if (pins.ok())
    for (const auto& p : *pins)
      if (p.slug == slug) return p;
  ADD_FAILURE() << "no " << slug << " in " << drop;
  return {};
}

std::string cdn_path(const drops::ModPin& p) {
  const std::string prefix = std::string("https://") + kCdn;
  EXPECT_EQ(p.url.rfind(prefix, 0), 0u) << p.url;
  return p.url.substr(prefix.size());
}

std::string read(const fs::path& p) {
  auto r = util::read_file(p);
  return r.ok() ? *r : std::string("<missing>");
}

std::string message_of(const lib::Outcome& o) {
  auto j = nlohmann::json::parse(o.body, nullptr, false);
  return j.is_object() && j.contains("message") && j["message"].is_string() ? j["message"].get<std::string>() : o.body;
}

class PlayPins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fakes::versions::isolate_data_folder(); }

  // From an empty data folder: a signed-in account and the test drop, whose catalogue gets the
  // given pins after its own.
  void serve(const std::vector<drops::ModPin>& added) {
    fakes::versions::clear_data_folder();
    fake().reset();
    drop_fixture::Options options;
    options.java_program = kSleepingGame;
    served_ = std::make_unique<drop_fixture::ServedDrop>(drop_fixture::serve_drop(fake(), options));
    // Settle runs after a game's end read the catalogue too: each one lives as long as the program.
    auto* catalogue = new drops::ModCatalogue(served_->catalogue);
    for (const auto& p : added) catalogue->drops[drop_fixture::kDrop].push_back(p);
    state().subsystem<launch::PlayCatalogue>().catalogue = catalogue;
    auth::store::OnDisk store;
    store.accounts.push_back(auth::Account{"refresh-secret-0123456789", "seeded-access-token", 4'000'000'000, {kId, "Alex"}});
    store.active = kId;
    ASSERT_TRUE(auth::store::save(store).ok());
  }

  static fakes::Server& fake() { return fakes::shared(); }
  static fs::path mods() { return paths::instances_dir() / drop_fixture::kDrop / "mods"; }

  // Stops a game Play started and waits for its end.
  static void stop(const lib::Outcome& started, launch_test::Events& events) {
    const pid_t pid = nlohmann::json::parse(started.body).get<pid_t>();
    auto exits = events.named("game://exit").size();
    ::kill(-pid, SIGKILL);
    events.wait_for_count("game://exit", exits + 1);
  }

  std::unique_ptr<drop_fixture::ServedDrop> served_;
};

// The built-in 26.1 entry of 3D Skin Layers: its address composed from its project and version
// ids, no size. Switched on, with the digest of the bytes the fake CDN serves at that address.
drops::ModPin composed_pin() {
  drops::ModPin p = builtin("26.1", "3dskinlayers");
  EXPECT_EQ(p.url,
            "https://cdn.modrinth.com/data/zV5r3pPn/versions/yGhuC8Hx/skinlayers3d-fabric-1.11.2-mc26.1.jar");
  EXPECT_EQ(p.size, drops::kUnknownSize);
  p.default_on = true;
  return p;
}

std::string skin_layers_jar() {
  return fixtures::mod_jar(fixtures::fabric_mod_json("skinlayers3d", "1.11.2", "3D Skin Layers"));
}

}  // namespace

TEST_F(PlayPins, AComposedPinOfUnknownSizeInstallsByItsDigest) {
  const std::string jar = skin_layers_jar();
  drops::ModPin pin = composed_pin();
  pin.sha512 = util::sha512_hex(jar);
  serve({pin});
  fake().serve(kCdn, cdn_path(pin), fakes::Reply::ok(jar));

  launch_test::Events events(state());
  auto started = call("play", R"({"dropId": "26.1"})");
  ASSERT_TRUE(started.resolved) << started.body;
  EXPECT_EQ(fake().count(kCdn, cdn_path(pin)), 1u);
  EXPECT_EQ(read(mods() / pin.filename), jar);
  stop(started, events);
}

TEST_F(PlayPins, AComposedPinWhoseBytesDifferIsRefused) {
  // The catalogue's own digest against other bytes at its address, of a length no size rules out.
  drops::ModPin pin = composed_pin();
  serve({pin});
  fake().serve(kCdn, cdn_path(pin), fakes::Reply::ok(skin_layers_jar()));

  launch_test::Events events(state());
  auto started = call("play", R"({"dropId": "26.1"})");
  ASSERT_FALSE(started.resolved) << "a game started with a jar of other bytes";
  auto reply = nlohmann::json::parse(started.body);
  EXPECT_EQ(reply["kind"], "checksum") << started.body;
  EXPECT_GE(fake().count(kCdn, cdn_path(pin)), 1u);
  EXPECT_FALSE(fs::exists(mods() / pin.filename));
  EXPECT_TRUE(events.named("game://exit").empty());
}

// Iris 1.11.x declares that it needs Sodium 0.9.x; the 26.1 drop pins Sodium 0.8.9, and Modrinth
// has Sodium 0.9 only for 26.1.2, so nothing can mend it: Play names the gap and starts nothing.
// With Iris switched off, as the sentence suggests, the same drop plays.
TEST_F(PlayPins, IrisBesideSodiumOfAnotherSeriesStopsPlayWithTheUnmetDependency) {
  const std::string sodium_jar = fixtures::mod_jar(fixtures::fabric_mod_json(
      "sodium", "0.8.9+mc26.1.1", "Sodium", {{"depends", {{"fabricloader", ">=0.16.0"}, {"minecraft", "~26.1"}}}}));
  const std::string iris_jar = fixtures::mod_jar(fixtures::fabric_mod_json(
      "iris", "1.11.3+mc26.1.2", "Iris",
      {{"depends", {{"fabricloader", ">=0.16.0"}, {"minecraft", "~26.1"}, {"sodium", "0.9.x"}}}}));
  drops::ModPin sodium = builtin("26.1", "sodium");
  drops::ModPin iris = builtin("26.1", "iris");
  EXPECT_EQ(sodium.version_number, "mc26.1.1-0.8.9-fabric");
  EXPECT_EQ(iris.version_number, "1.11.3+26.1-fabric");
  EXPECT_TRUE(iris.default_on);
  sodium.sha512 = util::sha512_hex(sodium_jar);
  iris.sha512 = util::sha512_hex(iris_jar);
  serve({sodium, iris});
  fake().serve(kCdn, cdn_path(sodium), fakes::Reply::ok(sodium_jar));
  fake().serve(kCdn, cdn_path(iris), fakes::Reply::ok(iris_jar));
  namespace mr = fakes::modrinth;
  mr::FakeModrinth modrinth(fake());
  mr::FakeProject project = mr::project("sodium", "Sodium");
  project.id = "AANobbMI";
  project.with(mr::release("mc26.1.1-0.8.9-fabric", "26.1")).with(mr::release("mc26.1.2-0.9.1-fabric", "26.1.2"));
  modrinth.add(project);

  launch_test::Events events(state());
  auto refused = call("play", R"({"dropId": "26.1"})");
  ASSERT_FALSE(refused.resolved) << "a game started whose Iris cannot load";
  EXPECT_EQ(message_of(refused),
            "A mod is missing a library it can't run without: Iris needs \"sodium\" 0.9.x but has 0.8.9+mc26.1.1. "
            "Ostrel couldn't find a fitting build on Modrinth — switch that mod off in the mod list, or install "
            "the library yourself.");
  // Both jars were installed and read; the launcher looked for a fitting Sodium for 26.1.
  EXPECT_EQ(read(mods() / sodium.filename), sodium_jar);
  EXPECT_EQ(read(mods() / iris.filename), iris_jar);
  bool asked = false;
  for (const auto& target : modrinth.api_log())
    asked = asked || (target.find("/version") != std::string::npos && target.find("sodium") != std::string::npos);
  EXPECT_TRUE(asked) << "no versions request for Sodium";
  EXPECT_TRUE(settings::load().extra_mods.empty()) << "nothing was added in Sodium's place";
  EXPECT_TRUE(events.named("game://exit").empty());

  settings::Settings iris_off = settings::load();
  iris_off.optional_mods["iris"] = false;
  ASSERT_TRUE(settings::save(iris_off).ok());
  auto started = call("play", R"({"dropId": "26.1"})");
  ASSERT_TRUE(started.resolved) << started.body;
  EXPECT_FALSE(fs::exists(mods() / iris.filename)) << "the switched-off mod left the folder";
  stop(started, events);
}
