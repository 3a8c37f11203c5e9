// The reconcile of the managed-mods file and the scan of a mods folder, over the generated test
// catalogue and its fake jars.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "client_mod/placement.hpp"
#include "fixtures/mods/mod_jars.hpp"
#include "mod_deps/managed_mods.hpp"
#include "modrinth/folder_scan.hpp"
#include "modrinth/reconcile.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using util::json::Json;

namespace {

class ModsFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("ostrel-mods-folder-" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    generated_ = new fixtures::TestCatalogue(fixtures::generate_test_catalogue(*root_ / "generated"));
    auto parsed = drops::parse_catalogue_text(generated_->text);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    catalogue_ = new drops::ModCatalogue(std::move(parsed).value());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete catalogue_;
    delete generated_;
    delete root_;
  }
  void SetUp() override {
    mods_ = *root_ / ::testing::UnitTest::GetInstance()->current_test_info()->name() / "mods";
    fs::remove_all(mods_);
    fs::create_directories(mods_);
  }

  // Puts the generated jar of a slug into the folder, as the downloader would.
  void install(const std::string& slug, const std::string& drop = "26.2") {
    for (const auto& m : generated_->mods)
      if (m.slug == slug && m.drop == drop) {
        fs::copy_file(m.path, mods_ / m.filename, fs::copy_options::overwrite_existing);
        return;
      }
    FAIL() << slug;
  }
  std::string file_of(const std::string& slug, const std::string& drop = "26.2") {
    for (const auto& m : generated_->mods)
      if (m.slug == slug && m.drop == drop) return m.filename;
    return "?";
  }
  void put(const std::string& name, const std::string& bytes = "player's own") {
    fixtures::write_bytes(mods_ / name, bytes);
  }
  bool present(const std::string& name) { return fs::exists(fs::symlink_status(mods_ / name)); }
  void write_record_text(const std::string& text) {
    ASSERT_TRUE(util::write_file_atomic(mods_ / ".ostrel-managed.json", text).ok());
  }
  void record(const mod_deps::ManagedMods& m) { ASSERT_TRUE(mod_deps::save_managed_mods(mods_, m).ok()); }
  // The folder brought to the plan of these settings, as the mods phase does it.
  lib::Result<modrinth::ModPlan> reconcile(const settings::Settings& s = {}) {
    OSTREL_TRY(modrinth::ModPlan plan, modrinth::plan_drop_mods(*catalogue_, "26.2", mods_, s));
    OSTREL_CHECK(modrinth::reconcile_mods_folder(plan, mods_));
    return plan;
  }

  static fs::path* root_;
  static fixtures::TestCatalogue* generated_;
  static drops::ModCatalogue* catalogue_;
  fs::path mods_;
};
fs::path* ModsFolder::root_ = nullptr;
fixtures::TestCatalogue* ModsFolder::generated_ = nullptr;
drops::ModCatalogue* ModsFolder::catalogue_ = nullptr;

}  // namespace

TEST_F(ModsFolder, TestCataloguePlansWithCdnDownloads) {
  auto plan = modrinth::plan_drop_mods(*catalogue_, "26.2", mods_, {});
  ASSERT_TRUE(plan.ok()) << plan.error().message;
  std::vector<std::string> got;
  for (const auto& p : plan->selection) got.push_back(p.slug);
  EXPECT_EQ(got, (std::vector<std::string>{"fabric-api", "sodium", "modmenu", "mouse-tweaks"}));
  ASSERT_EQ(plan->downloads.size(), 4u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(plan->downloads[i].url.rfind("https://cdn.modrinth.com/data/", 0), 0u);
    EXPECT_EQ(plan->downloads[i].path, mods_ / plan->selection[i].filename);
    EXPECT_EQ(plan->downloads[i].digest.hex, plan->selection[i].sha512);
  }
  EXPECT_NE(plan->selection[0].url.find("%2B26.2.jar"), std::string::npos);
}

TEST_F(ModsFolder, FirstReconcileRemovesOnlyJarsNamedLikeUnselectedPins) {
  install("journeymap");          // a pin of the drop the plan does not select
  install("sodium");              // selected: stays
  put("my-own-mod.jar");          // the player's: stays
  auto plan = reconcile();
  ASSERT_TRUE(plan.ok()) << plan.error().message;
  EXPECT_FALSE(present(file_of("journeymap")));
  EXPECT_TRUE(present(file_of("sodium")));
  EXPECT_TRUE(present("my-own-mod.jar"));
  // The record is written before any download, naming the new selection.
  auto m = mod_deps::load_managed_mods(mods_);
  EXPECT_EQ(m.managed.size(), 4u);
  EXPECT_EQ(m.managed.at("fabric-api"), file_of("fabric-api"));
  EXPECT_TRUE(m.stale.empty());
}

TEST_F(ModsFolder, RecordedJarsNoLongerWantedAreRemoved) {
  put("sodium-old.jar", "old build");   // a pin whose file changed since the last run
  put("krypton-0.3.0.jar", "off now");  // a mod switched off since
  put("player.jar");                    // never recorded
  mod_deps::ManagedMods m;
  m.managed = {{"sodium", "sodium-old.jar"}, {"krypton", "krypton-0.3.0.jar"}};
  record(m);
  ASSERT_TRUE(reconcile().ok());
  EXPECT_FALSE(present("sodium-old.jar"));
  EXPECT_FALSE(present("krypton-0.3.0.jar"));
  EXPECT_TRUE(present("player.jar"));
  EXPECT_EQ(mod_deps::load_managed_mods(mods_).managed.at("sodium"), file_of("sodium"));
}

TEST_F(ModsFolder, UnsafeRecordedNamesAreLeftAlone) {
  fixtures::write_bytes(mods_.parent_path() / "outside.jar", "x");
  put("CON.jar");
  mod_deps::ManagedMods m;
  m.managed = {{"a", "../outside.jar"}, {"b", "CON.jar"}, {"c", "sub/dir.jar"}};
  record(m);
  ASSERT_TRUE(reconcile().ok());
  EXPECT_TRUE(fs::exists(mods_.parent_path() / "outside.jar"));
  EXPECT_TRUE(present("CON.jar"));
}

// A launcher killed while it wrote one of its bookkeeping files leaves the temporary copy; the
// next mods phase removes such copies, and only those.
TEST_F(ModsFolder, LeftoverTemporaryCopiesOfTheRecordsAreSwept) {
  const std::vector<std::string> leftovers = {"..ostrel-deps.json.0a1b2c3d4e5f.tmp",
                                              "..ostrel-managed.json.a1b2c3d4e5f6.tmp"};
  const std::vector<std::string> kept = {".ostrel-deps.json.tmp", "..ostrel-deps.json.0a1b.jar",
                                         "my.ostrel-deps.json.0a1b2c3d4e5f.tmp", "..other.json.0a1b2c3d4e5f.tmp"};
  for (const auto& name : leftovers) put(name, "{\"half\":");
  for (const auto& name : kept) put(name);
  ASSERT_TRUE(reconcile().ok());
  for (const auto& name : leftovers) EXPECT_FALSE(present(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(present(name)) << name;
  EXPECT_TRUE(present(".ostrel-managed.json"));
}

TEST_F(ModsFolder, MalformedRecordCountsAsEmpty) {
  put("recorded.jar");
  write_record_text(R"({"schema":1,"managed":{"x":"recorded.jar","y":5}})");
  ASSERT_TRUE(reconcile().ok());
  EXPECT_TRUE(present("recorded.jar"));
  // A schema number is not compared: 7 reads like 1, and the array form is accepted.
  put("seven.jar");
  write_record_text(R"({"schema":7,"managed":{"x":"seven.jar"}})");
  ASSERT_TRUE(reconcile().ok());
  EXPECT_FALSE(present("seven.jar"));
  put("array.jar");
  write_record_text(R"([1,{"x":"array.jar"}])");
  ASSERT_TRUE(reconcile().ok());
  EXPECT_FALSE(present("array.jar"));
}

// A jar the launcher could not delete (here: a folder in its place) stays recorded as stale
// until a later run removes it, so it never turns into a player's jar.
TEST_F(ModsFolder, FailedDeletionsStayRecorded) {
  fs::create_directories(mods_ / "busy-old.jar" / "content");
  mod_deps::ManagedMods m;
  m.managed = {{"sodium", "busy-old.jar"}};
  record(m);
  ASSERT_TRUE(reconcile().ok());
  EXPECT_TRUE(present("busy-old.jar"));
  auto after = mod_deps::load_managed_mods(mod_deps::fs::path(mods_));
  EXPECT_EQ(after.stale, std::set<std::string>{"busy-old.jar"});
  EXPECT_EQ(after.managed.at("sodium"), file_of("sodium"));
  // The scan that follows the downloads keeps it too.
  if (!client_mod::embedded_mod_jar().empty()) {
    ASSERT_TRUE(modrinth::scan_mods_folder(mods_, reconcile()->selection).ok());
    EXPECT_EQ(mod_deps::load_managed_mods(mods_).stale, std::set<std::string>{"busy-old.jar"});
  }
  // Once it can go, the next run removes it and forgets it.
  fs::remove_all(mods_ / "busy-old.jar" / "content");
  ASSERT_TRUE(reconcile().ok());
  EXPECT_FALSE(present("busy-old.jar"));
  EXPECT_TRUE(mod_deps::load_managed_mods(mods_).stale.empty());
}

TEST(ManagedMods, FileFormat) {
  mod_deps::ManagedMods m;
  EXPECT_EQ(mod_deps::managed_mods_text(m), "{\n  \"schema\": 1,\n  \"managed\": {}\n}");
  m.managed = {{"sodium", "sodium-fabric-0.8.9+mc26.1.1.jar"}, {"fabric-api", "fabric-api-0.155.2+26.1.2.jar"}};
  EXPECT_EQ(mod_deps::managed_mods_text(m),
            "{\n  \"schema\": 1,\n  \"managed\": {\n    \"fabric-api\": \"fabric-api-0.155.2+26.1.2.jar\",\n"
            "    \"sodium\": \"sodium-fabric-0.8.9+mc26.1.1.jar\"\n  }\n}");
  m.stale = {"old.jar"};
  auto back = mod_deps::parse_managed_mods(mod_deps::managed_mods_text(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, m);
  for (const char* bad : {R"({"managed":{}})", R"({"schema":1})", R"({"schema":-1,"managed":{}})",
                          R"({"schema":1,"schema":1,"managed":{}})", R"({"schema":1,"managed":[]})",
                          R"({"schema":1,"managed":{}} x)", "[1]"})
    EXPECT_FALSE(mod_deps::parse_managed_mods(bad)) << bad;
  // Two selected pins of one slug: the later file is the one recorded.
  drops::ModPin a, b;
  a.slug = b.slug = "twin";
  a.filename = "first.jar";
  b.filename = "second.jar";
  EXPECT_EQ(modrinth::managed_map({a, b}).at("twin"), "second.jar");
}

TEST_F(ModsFolder, ScanRecordsPlacesAndChecks) {
  if (client_mod::embedded_mod_jar().empty()) GTEST_SKIP() << "this build carries no in-game mod";
  auto scanned = modrinth::scan_mods_folder(mods_, {});
  ASSERT_TRUE(scanned.ok()) << scanned.error().message;
  EXPECT_EQ(mod_deps::load_managed_mods(mods_).managed.size(), 0u);
  EXPECT_TRUE(present(client_mod::kJarName));
  EXPECT_TRUE(scanned->complete);
  auto created = modrinth::scan_mods_folder(mods_ / "made" / "here", {});
  EXPECT_TRUE(created.ok());
}

TEST_F(ModsFolder, DependencyCheck) {
  install("fabric-api");
  install("itemphysic-lite");  // needs creativecore >=2.14, absent
  put("Upper.JAR", "not scanned");
  put("off.jar.disabled", "not scanned");
  put(".jar", "not scanned");
  auto r = modrinth::check_mods_folder(mods_);
  EXPECT_TRUE(r.complete);
  ASSERT_EQ(r.problems.size(), 1u);
  const auto& p = r.problems[0];
  EXPECT_EQ(p.mod_file, file_of("itemphysic-lite"));
  EXPECT_EQ(p.mod_id, "itemphysic-lite");
  EXPECT_EQ(p.mod_name, "ItemPhysic Lite");
  EXPECT_EQ(p.dep_id, "creativecore");
  EXPECT_EQ(p.requirement_text, ">=2.14");
  EXPECT_TRUE(p.found_files.empty());
  EXPECT_FALSE(p.found_versions);
  // fabricloader (the API's dependency) is never checked and never listed.
  EXPECT_EQ(r.requirement_texts, (std::set<std::string>{"*", ">=2.14"}));
  install("creativecore");
  r = modrinth::check_mods_folder(mods_);
  EXPECT_TRUE(r.problems.empty());
  put("empty.jar", "");
  EXPECT_FALSE(modrinth::check_mods_folder(mods_).complete);
  EXPECT_FALSE(modrinth::check_mods_folder(mods_ / "missing").complete);
}

TEST_F(ModsFolder, DependencyCheckTable) {
  auto jar = [&](const std::string& file, const std::string& id, const std::string& version, Json extra) {
    put(file, fixtures::mod_jar(fixtures::fabric_mod_json(id, version, id, extra)));
  };
  jar("lib-a.jar", "lib", "1.0", Json::object());
  jar("lib-b.jar", "lib", "0.9", Json::object());
  jar("pvp.jar", "xaerobetterpvp", "24.0.0", Json::object());
  jar("odd.jar", "odd", "unknown", Json::object());
  jar("user.jar", "user", "1.0",
      Json::object({{"depends", Json::object({{"lib", ">=2.0"},
                                              {"lib2", Json::array({"1.2.x", ">=2.0"})},
                                              {"odd", ">=5"},
                                              {"five", 5},
                                              {"minecraft", ">=99"},
                                              {"java", ">=99"},
                                              {"mixinextras", "*"},
                                              {"fabric-loader", ">=99"},
                                              {"fabricloader", ">=99"}})},
                    {"custom", Json::object({{"minimap_version", "25.0.0"}})}}));
  jar("user2.jar", "user2", "1.0", Json::object({{"depends", Json::object({{"lib", ">=2.0"}, {"five", 5}})}}));
  jar("five.jar", "five", "1.0", Json::object());
  auto r = modrinth::check_mods_folder(mods_);
  EXPECT_TRUE(r.complete);
  std::map<std::string, std::vector<modrinth::DepProblem>> by_jar;
  for (const auto& p : r.problems) by_jar[p.mod_file].push_back(p);
  ASSERT_EQ(by_jar["user.jar"].size(), 3u);
  const auto& lib = by_jar["user.jar"][0];  // "depends" in key order: five, java, lib, lib2, ...
  EXPECT_EQ(lib.dep_id, "lib");
  EXPECT_EQ(lib.found_versions, "0.9, 1.0");
  ASSERT_EQ(lib.found_files.size(), 2u);
  EXPECT_TRUE(std::is_permutation(lib.found_files.begin(), lib.found_files.end(),
                                  std::vector<std::string>{"lib-a.jar", "lib-b.jar"}.begin()));
  const auto& lib2 = by_jar["user.jar"][1];
  EXPECT_EQ(lib2.dep_id, "lib2");
  EXPECT_EQ(lib2.requirement_text, "1.2.x | >=2.0");
  EXPECT_FALSE(lib2.found_versions);
  const auto& map = by_jar["user.jar"][2];  // the minimap rule: only the newest of either id
  EXPECT_EQ(map.dep_id, "xaerobetterpvp");
  EXPECT_EQ(map.requirement_text, "25.0.0");
  EXPECT_EQ(map.found_versions, "24.0.0");
  ASSERT_EQ(by_jar["user2.jar"].size(), 1u);
  // Each requirement text once; the ignored ids not at all; "unknown" and 5 never a problem.
  EXPECT_EQ(r.requirement_texts, (std::set<std::string>{"1.2.x | >=2.0", "25.0.0", "5", ">=2.0", ">=5"}));
}
