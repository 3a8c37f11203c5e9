// The other clients' HUD layouts: finding the files, reading the widgets, mapping and placing
// them, and merging them into features.json.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "support/home.hpp"
#include "foreign_installs.hpp"
#include "import/clients/import_layout.hpp"
#include "import/clients/layout.hpp"
#include "paths/paths.hpp"

namespace fs = std::filesystem;
using namespace import;
using fakes::foreign::put;
using support::read;

namespace {

struct Scratch {
  fs::path dir;
  explicit Scratch(const std::string& name) : dir(support::home() / name) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Scratch() { fs::remove_all(dir); }
};

void age(const fs::path& p, int hours) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

ClientWidget widget(std::string id, float order, std::optional<bool> enabled, std::optional<HudAnchor> anchor = {}) {
  return {.id = std::move(id), .order = order, .enabled = enabled, .anchor = anchor};
}

const HudModule& module(const MappedLayout& l, std::string_view id) {
  for (const auto& m : l.modules)
    if (m.id == id) return m;
  throw std::runtime_error("no module " + std::string(id));
}

// Clean per-test home parts: the vanilla folder, Lunar Client's folder and the instances.
struct CleanHome : ::testing::Test {
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const fs::path& p : {support::home() / ".minecraft", support::home() / ".lunarclient", paths::instances_dir()})
      fs::remove_all(p);
  }
  static void install(const std::string& drop) { put(paths::instances_dir() / drop / "ostrel-instance.json", "{}"); }
  static fs::path features(const std::string& drop) {
    return paths::instances_dir() / drop / "config" / "ostrel" / "features.json";
  }
};

}  // namespace

TEST(ClientLayoutFiles, LunarTopLevelThenFirstActiveProfileThenNewestEntry) {
  Scratch s("lunar-files");
  const fs::path game = s.dir / ".lunarclient" / "settings" / "game";
  put(game / "Safe" / "mods.json", "{}");
  put(game / "Older" / "mods.json", "{}");
  age(game / "Older" / "mods.json", 5);
  age(game / "Safe" / "mods.json", 1);
  // The first active profile is unsafe: the profile step ends and the newest entry wins.
  put(game / "profile_manager.json",
      R"({"profiles":[{"name":"Older","active":false},{"name":"..","active":true},{"name":"Older","active":true}]})");
  age(game / "Safe" / "mods.json", 1);
  EXPECT_EQ(clients_layout_file(LayoutClient::lunar, {}, s.dir), game / "Safe" / "mods.json");
  // A bare array is the list of profiles; an active safe one with its file wins.
  put(game / "profile_manager.json", R"([5,{"name":"Older","active":"yes"},{"name":"Older","active":true}])");
  EXPECT_EQ(clients_layout_file(LayoutClient::lunar, {}, s.dir), game / "Older" / "mods.json");
  put(game / "mods.json", "{}");
  EXPECT_EQ(clients_layout_file(LayoutClient::lunar, {}, s.dir), game / "mods.json");
  EXPECT_EQ(clients_layout_file(LayoutClient::lunar, {}, s.dir / "nobody"), std::nullopt);
}

TEST(ClientLayoutFiles, LabyModDefaultThenNewestEntryOfTheFirstRootWithOne) {
  Scratch s("laby-files");
  const fs::path game = s.dir / "game";
  const fs::path hud2 = game / "config" / "labymod-neo" / "configs" / "labymod" / "hud";
  put(hud2 / "default.json", "{}");
  EXPECT_EQ(clients_layout_file(LayoutClient::labymod, game), hud2 / "default.json");
  const fs::path hud1 = game / "labymod-neo" / "configs" / "labymod" / "hud";
  put(hud1 / "a.json", "{}");
  put(hud1 / "b.json", "{}");
  age(hud1 / "a.json", 3);
  age(hud1 / "b.json", 1);
  EXPECT_EQ(clients_layout_file(LayoutClient::labymod, game), hud1 / "b.json");
  fs::create_directories(hud1 / "newer-folder");
  EXPECT_EQ(clients_layout_file(LayoutClient::labymod, game), hud1 / "newer-folder");
  EXPECT_EQ(clients_layout_file(LayoutClient::labymod, fs::path()), std::nullopt);
}

TEST(ClientLayoutParsers, FieldsAndWhatCountsAsAbsent) {
  auto lunar = clients_parse_lunar(
      R"({"zoom":{"enabled":true,"position":" Bottom_Center_Right","y":"1","panelIndex":3},)"
      R"("fps":{"fps_enabled_bl":"yes","enabled":true,"position":"middle","y":2.5},"skip":5})");
  ASSERT_EQ(lunar.size(), 2u);
  EXPECT_EQ(lunar[0].id, "fps");  // key order
  EXPECT_EQ(lunar[0].enabled, std::nullopt);
  EXPECT_EQ(lunar[0].anchor, std::nullopt);
  EXPECT_FLOAT_EQ(lunar[0].order, 2.5f);
  EXPECT_EQ(lunar[1].anchor, HudAnchor::bottom);
  EXPECT_FLOAT_EQ(lunar[1].order, 3.0f);
  EXPECT_EQ(lunar[1].enabled, true);

  auto laby = clients_parse_labymod(R"({"configs":{"ping":{"enabled":false,"areaIdentifier":"top_right ","y":7}}})");
  ASSERT_EQ(laby.size(), 1u);
  EXPECT_EQ(laby[0].anchor, HudAnchor::top_right);
  EXPECT_EQ(laby[0].enabled, false);
  EXPECT_FLOAT_EQ(laby[0].order, 7.0f);

  for (std::string_view bad : {"[]", "not json", R"({"fps":{}})", R"({"configs":[]})"})
    EXPECT_TRUE(clients_parse_labymod(bad).empty()) << bad;
  EXPECT_TRUE(clients_parse_lunar("[{}]").empty());
  // Nesting past the limit is refused before parsing.
  std::string deep = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(clients_parse_lunar(R"({"fps":)" + deep + "}").empty());
}

TEST(ClientWidgetMap, LabyModArmourMergesAndTakesTheFirstAnchorInOrder) {
  auto l = clients_widget_map(LayoutClient::labymod,
                              {widget("helmet", 10, true, HudAnchor::top_left), widget("chest", 5, true, HudAnchor::bottom_right),
                               widget("off_hand", 0, true), widget("direction", 1, true), widget("fdirection", 2, true),
                               widget("waypoints", 3, true), widget("waypoints", 4, true), widget("hidden", 3, false),
                               widget("fps", 9, false, HudAnchor::top)});
  ASSERT_EQ(l.modules.size(), 3u);
  EXPECT_EQ(l.modules[0].id, "armor");  // off_hand comes first
  EXPECT_EQ(l.modules[1].id, "direction");
  const HudModule& armor = module(l, "armor");
  EXPECT_TRUE(armor.enabled);
  EXPECT_EQ(armor.anchor, HudAnchor::bottom_right);
  EXPECT_EQ(armor.options, (std::map<std::string, std::string>{{"hands", "true"}}));
  const HudModule& fps = module(l, "fps");
  EXPECT_FALSE(fps.enabled);
  EXPECT_EQ(fps.anchor, std::nullopt);
  EXPECT_EQ(l.unmapped, std::vector<std::string>{"waypoints"});
}

TEST(ClientWidgetMap, PlacementPerAnchorAndModulesWithoutPlacement) {
  auto l = clients_widget_map(LayoutClient::lunar,
                              {widget("keystrokes", 1, true, HudAnchor::left), widget("stopwatch", 2, true, HudAnchor::left),
                               widget("coords", 3, true, HudAnchor::left), widget("fps", 4, true, HudAnchor::top),
                               widget("ping", 5, true, HudAnchor::top), widget("zoom", 6, true, HudAnchor::top),
                               widget("clock", 7, true, HudAnchor::center), widget("memory", 7, true, HudAnchor::center)});
  struct Want { const char* id; float x, y; };
  for (Want w : {Want{"keystrokes", 16, -24}, Want{"stopwatch", 16, 0}, Want{"coords", 16, 24}, Want{"fps", 0, 16},
                 Want{"ping", 0, 40}, Want{"clock", 0, -12}, Want{"memory", 0, 12}}) {
    SCOPED_TRACE(w.id);
    EXPECT_FLOAT_EQ(module(l, w.id).x, w.x);
    EXPECT_FLOAT_EQ(module(l, w.id).y, w.y);
  }
  EXPECT_FLOAT_EQ(module(l, "keystrokes").scale, 1.7f);
  EXPECT_TRUE(module(l, "zoom").enabled);
  EXPECT_EQ(module(l, "zoom").anchor, std::nullopt);
  // Equal orders go by id in byte order: upper case first.
  auto same = clients_widget_map(LayoutClient::lunar, {widget("fps", 1, true), widget("Fps", 1, true), widget("cps", 1, true)});
  EXPECT_EQ(same.modules[0].id, "cps");
  EXPECT_EQ(same.unmapped, std::vector<std::string>{"Fps"});
}

TEST(FeaturesMerge, NumbersKeysAndWhatIsKept) {
  MappedLayout l = clients_widget_map(LayoutClient::lunar, {widget("fps", 0, true, HudAnchor::top_left)});
  std::vector<std::string> written, kept;
  nlohmann::json fresh = nlohmann::json::object();
  merge_modules(fresh, l, false, written, kept);
  EXPECT_EQ(fresh.dump(2), "{\n  \"modules\": {\n    \"fps\": {\n      \"anchor\": \"top-left\",\n      \"enabled\": true,\n"
                           "      \"scale\": 1.1,\n      \"x\": 16.0,\n      \"y\": 16.0\n    }\n  },\n  \"schema\": 1\n}");

  struct Case {
    const char* before;
    bool overwrite;
    const char* after;
    bool kept;
  };
  MappedLayout armour = clients_widget_map(LayoutClient::labymod, {widget("helmet", 0, true)});
  for (Case c : {
           Case{R"({"schema":2,"z":{"b":1,"a":2.50},"modules":{"armor":{"enabled":false,"anchor":"left","x":3,"y":4,"own":true}}})", false,
                R"({"modules":{"armor":{"anchor":"left","enabled":false,"own":true,"x":3,"y":4}},"schema":2,"z":{"a":2.5,"b":1}})", true},
           Case{R"({"modules":{"armor":{"enabled":false,"anchor":"left","x":3,"y":4,"own":true}}})", true,
                R"({"modules":{"armor":{"anchor":"left","enabled":true,"own":true,"x":3,"y":4}},"schema":1})", false},
           Case{R"({"modules":{"armor":7}})", true, R"({"modules":{"armor":{"enabled":true}},"schema":1})", false},
           Case{R"({"modules":[1,2]})", false, R"({"modules":{"armor":{"enabled":true}},"schema":1})", false},
       }) {
    SCOPED_TRACE(c.before);
    nlohmann::json doc = nlohmann::json::parse(c.before);
    written.clear();
    kept.clear();
    merge_modules(doc, armour, c.overwrite, written, kept);
    EXPECT_EQ(doc.dump(), c.after);
    EXPECT_EQ(kept, c.kept ? std::vector<std::string>{"armor"} : std::vector<std::string>{});
    EXPECT_EQ(written, c.kept ? std::vector<std::string>{} : std::vector<std::string>{"armor"});
  }
  EXPECT_EQ(one_decimal(-12.0f), -12.0);
  EXPECT_EQ(one_decimal(0.25f), 0.3);  // halves away from zero
  EXPECT_EQ(one_decimal(-0.25f), -0.3);
}

TEST_F(CleanHome, InstalledDropsNeedARegularRecordFile) {
  install("1.21.4");
  fs::create_directories(paths::instances_dir() / "folder-record" / "ostrel-instance.json");
  fs::create_directories(paths::instances_dir() / "no-record");
  EXPECT_EQ(installed_drops(), std::vector<std::string>{"1.21.4"});
}

TEST_F(CleanHome, LayoutImportAcrossDropsWithKeptRunningAndUnsafe) {
  fakes::foreign::lunar_layout(support::home(), fakes::foreign::kLunarFive);
  install("a");
  install("b");
  install("c");
  put(features("a"), R"({"modules":{"fps":{"enabled":false,"mine":1}}})");
  auto running = [](const std::string& d) { return d == "c"; };
  auto r = clients_import_layout(LayoutClient::lunar, std::nullopt, false, running);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // Listing order decides the target order: compare that part as sets.
  std::set<std::string> drops(r->drops.begin(), r->drops.end()), written(r->written.begin(), r->written.end());
  EXPECT_EQ(drops, (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(written, (std::set<std::string>{"keystrokes", "cps", "coords", "fps"}));
  r->drops = {"a", "b"};
  r->written = {"keystrokes", "cps", "coords", "fps"};
  EXPECT_EQ(nlohmann::ordered_json(to_json(*r)).dump(),
            R"({"client":"lunar","label":"Lunar Client","drops":["a","b"],"written":["keystrokes","cps","coords","fps"],)"
            R"("kept":["fps"],"unmapped":["waypoints"],"skipped_running":["c"]})");
  EXPECT_NE(read(features("a")).find("\"fps\": {\n      \"enabled\": false,\n      \"mine\": 1\n    }"), std::string::npos);
  EXPECT_NE(read(features("b")).find("\"x\": 16.0"), std::string::npos);
  EXPECT_FALSE(fs::exists(features("c")));

  // A drop id holding a separator writes nothing and still succeeds.
  auto unsafe = clients_import_layout(LayoutClient::lunar, std::string("../x"), true, nullptr);
  ASSERT_TRUE(unsafe.ok());
  EXPECT_TRUE(unsafe->drops.empty());
  EXPECT_TRUE(unsafe->written.empty());
  // A named drop that is not installed gets its folders and its file.
  ASSERT_TRUE(clients_import_layout(LayoutClient::lunar, std::string("fresh"), true, nullptr).ok());
  EXPECT_TRUE(fs::is_regular_file(features("fresh")));
}

TEST_F(CleanHome, LayoutImportFailures) {
  auto message = [](const lib::Result<LayoutImportSummary>& r) { return r.ok() ? std::string("ok") : r.error().message; };
  EXPECT_EQ(message(clients_import_layout(LayoutClient::lunar, std::nullopt, false, nullptr)), "No Lunar Client settings found on this PC");
  EXPECT_EQ(message(clients_import_layout(LayoutClient::labymod, std::nullopt, false, nullptr)), "No LabyMod 4 settings found on this PC");
  fakes::foreign::lunar_layout(support::home(), R"({"waypoints":{"enabled":true}})");
  EXPECT_EQ(message(clients_import_layout(LayoutClient::lunar, std::nullopt, false, nullptr)), "Lunar Client had no widgets Ostrel can map");
  fakes::foreign::lunar_layout(support::home(), fakes::foreign::kLunarFive);
  EXPECT_EQ(message(clients_import_layout(LayoutClient::lunar, std::nullopt, false, nullptr)),
            "No installed version to import into \u2014 press Play once first");
  // A write failure on the second of three drops: the first stays written, the third untouched.
  install("a");
  install("b");
  install("c");
  put(paths::instances_dir() / "b" / "config" / "ostrel", "a file where the folder goes");
  auto r = clients_import_layout(LayoutClient::lunar, std::nullopt, false, nullptr);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::io);
  auto drops = installed_drops();
  ASSERT_EQ(drops.size(), 3u);
  int written = 0;
  for (const auto& d : drops) written += fs::exists(features(d)) ? 1 : 0;
  EXPECT_EQ(written, drops[0] == "b" ? 0 : drops[1] == "b" ? 1 : 2);
}
