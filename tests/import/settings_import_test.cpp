// The probe of a vanilla folder, the settings import into drops and the import scan, on a
// throw-away home with the official launcher's folder and the clients' layout files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <nlohmann/json.hpp>

#include "support/home.hpp"
#include "foreign_installs.hpp"
#include "import/locate.hpp"
#include "import/scan.hpp"
#include "import/settings_import.hpp"
#include "instance/shared_folders.hpp"
#include "paths/paths.hpp"
#include "support/call.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"

namespace fs = std::filesystem;
using namespace import;
using fakes::foreign::put;
using support::read;

namespace {

struct Home : ::testing::Test {
  fs::path dot = support::home() / ".minecraft";
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const fs::path& p : {support::home() / ".minecraft", support::home() / ".lunarclient", paths::data_dir()})
      fs::remove_all(p);
  }
  static void install(const std::string& drop) { put(paths::instances_dir() / drop / "ostrel-instance.json", "{}"); }
  static fs::path game(const std::string& drop) { return paths::instances_dir() / drop; }
};

lib::Outcome call(const std::string& name, const std::string& args = "{}") {
  return support::call(name, args);
}

ImportSwitches all() { return {.options = true, .servers = true, .packs = true, .worlds = true}; }

const char* const kRewritten =
    "version:3955\r\nfov:0.25\r\nresourcePacks:[\"vanilla\",\"file/Faithful.zip\",\"file/Pastel\"]\r\n"
    "incompatibleResourcePacks:[\"file/Pastel\"]\r\nkey_key.jump:key.keyboard.space\r\n"
    "lastServer:play.example.net:25565\r\n";

}  // namespace

TEST(ServerList, CountAfterTheListHeader) {
  struct Case {
    std::string bytes;
    std::optional<std::uint32_t> count;
  };
  const std::string header("\x09\x00\x07servers\x0A", 11);
  for (const Case& c : {Case{fakes::foreign::servers_dat(3), 3u}, Case{header + std::string("\0\0\0", 3), std::nullopt},
                        Case{fakes::foreign::servers_dat(0, 0x00), std::nullopt}, Case{"no list here at all", std::nullopt},
                        Case{"ab" + header + std::string("\0\0\1\0", 4), 256u}}) {
    EXPECT_EQ(server_list_count(c.bytes), c.count);
  }
}

TEST(OptionsRewrite, PackListsFilteredLineEndsMadeCrLf) {
  EXPECT_EQ(rewrite_options(fakes::foreign::kOptions, {"Faithful.zip", "Pastel"}), kRewritten);
  EXPECT_EQ(rewrite_options("a:b\r\nresourcePacks:{\"x\":1}\nresourcePacksX:[\"file/A\"]\nno colon", {}),
            "a:b\r\nresourcePacks:[]\r\nresourcePacksX:[\"file/A\"]\r\nno colon\r\n");
}

TEST_F(Home, ProbeFillsTheInstallationFieldsAndNeedsSomethingToImport) {
  fakes::foreign::official_install(support::home());
  auto p = probe_vanilla_install(dot);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->active_packs, (std::vector<std::string>{"Faithful.zip", "Pastel"}));
  EXPECT_EQ(p->total_packs, 3u);
  EXPECT_EQ(p->server_count, 3u);
  EXPECT_TRUE(p->has_hotbar);
  EXPECT_EQ(p->worlds, std::vector<std::string>{"Survival"});
  fs::path empty = support::home() / "only-packs-folder";
  fs::create_directories(empty / "resourcepacks");
  EXPECT_FALSE(probe_vanilla_install(empty));
  fs::remove_all(empty);
}

TEST_F(Home, LocatorIgnoresEmptyAndRelativeGameDirs) {
  fs::path extra = support::home() / "profile-dir";
  fs::create_directories(extra);
  fakes::foreign::official_install(support::home(), extra);
  EXPECT_EQ(vanilla_candidates(support::home()), (std::vector<fs::path>{dot, extra}));
  fs::remove_all(extra);
}

TEST_F(Home, ImportIntoEveryDropLeavesTheRunningOneAlone) {
  fakes::foreign::official_install(support::home());
  for (const char* d : {"one", "two", "busy"}) install(d);
  auto r = settings_import_body(std::nullopt, all(), [](const std::string& d) { return d == "busy"; });
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->worlds, 1u);
  EXPECT_EQ(r->packs, 2u);
  EXPECT_TRUE(r->options && r->servers && r->hotbar && !r->legacy_options);
  EXPECT_EQ(r->skipped_running, std::vector<std::string>{"busy"});
  EXPECT_EQ(r->drops.size(), 2u);
  for (const char* d : {"one", "two"}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(read(game(d) / "options.txt"), kRewritten);
    EXPECT_EQ(read(game(d) / "servers.dat"), fakes::foreign::servers_dat(3));
    EXPECT_EQ(read(game(d) / "hotbar.nbt"), "hotbar");
    EXPECT_EQ(read(game(d) / "resourcepacks" / "Pastel" / "pack.mcmeta"), "{}");
    EXPECT_EQ(read(game(d) / "resourcepacks" / "Faithful.zip"), "zip bytes");
    EXPECT_FALSE(fs::exists(game(d) / "resourcepacks" / "Unused.zip"));
  }
  EXPECT_FALSE(fs::exists(game("busy") / "options.txt"));
  EXPECT_TRUE(fs::exists(instance::shared_player_dir() / "saves" / "Survival" / "region" / "r.0.0.mca"));
  // Again: worlds are there already, packs are found present and counted.
  auto again = settings_import_body(std::nullopt, all(), nullptr);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->worlds, 0u);
  EXPECT_EQ(again->packs, 2u);
}

TEST_F(Home, OptionsOnlyDropsFilePacksAndLinkedPacksAreNotCopied) {
  fakes::foreign::official_install(support::home());
  fs::path elsewhere = support::home() / "elsewhere-pack";
  fs::create_directories(elsewhere);
  fs::remove_all(dot / "resourcepacks" / "Pastel");
  fs::create_directory_symlink(elsewhere, dot / "resourcepacks" / "Pastel");
  // The drop already holds a different Faithful.zip: kept as it is, still counted.
  put(game("d") / "resourcepacks" / "Faithful.zip", "the drop's own");
  auto only = settings_import_body(std::string("d"), {.options = true}, nullptr);
  ASSERT_TRUE(only.ok());
  EXPECT_EQ(only->packs, 0u);
  EXPECT_NE(read(game("d") / "options.txt").find("resourcePacks:[\"vanilla\"]\r\n"), std::string::npos);
  auto with_packs = settings_import_body(std::string("d"), {.options = true, .packs = true}, nullptr);
  ASSERT_TRUE(with_packs.ok());
  EXPECT_EQ(with_packs->packs, 1u);
  EXPECT_EQ(read(game("d") / "resourcepacks" / "Faithful.zip"), "the drop's own");
  EXPECT_FALSE(fs::exists(game("d") / "resourcepacks" / "Pastel"));
  EXPECT_NE(read(game("d") / "options.txt").find("resourcePacks:[\"vanilla\",\"file/Faithful.zip\"]\r\n"), std::string::npos);
  fs::remove_all(elsewhere);
}

// The drop's folder may hold links under the names the import writes (to files outside the data
// folder, or dangling): each is replaced by the copy, never written through, and nothing is made
// where a dangling one points.
TEST_F(Home, LinksInTheDropsFolderAreReplacedNeverWrittenThrough) {
  fakes::foreign::official_install(support::home());
  const fs::path outside = support::home() / "outside";
  const struct {
    const char* name;
    const char* outside_bytes;  // null: the link dangles
    std::string imported;
  } cases[] = {
      {"hotbar.nbt", "the player's other hotbar", "hotbar"},
      {"servers.dat", "the player's other servers", fakes::foreign::servers_dat(3)},
      {"options.txt", "the player's other options", kRewritten},
      {"resourcepacks/Faithful.zip", nullptr, "zip bytes"},
      {"resourcepacks/Unused-but-dangling.zip", nullptr, ""},
  };
  const fs::path g = game("d");
  for (const auto& c : cases) {
    if (c.outside_bytes) put(outside / fs::path(c.name).filename(), c.outside_bytes);
    fs::create_directories((g / c.name).parent_path());
    fs::create_symlink(outside / fs::path(c.name).filename(), g / c.name);
  }
  auto r = settings_import_body(std::string("d"), all(), nullptr);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(r->hotbar && r->servers && r->options);
  EXPECT_EQ(r->packs, 2u);
  std::size_t outside_files = 0;
  for (const auto& e : fs::directory_iterator(outside)) {
    (void)e;
    ++outside_files;
  }
  EXPECT_EQ(outside_files, 3u) << "nothing new outside";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = outside / fs::path(c.name).filename();
    if (c.outside_bytes) EXPECT_EQ(read(out), c.outside_bytes);
    else EXPECT_FALSE(fs::exists(fs::symlink_status(out)));
    if (c.imported.empty()) continue;  // not enabled: its link is left alone
    EXPECT_FALSE(fs::is_symlink(g / c.name));
    EXPECT_EQ(read(g / c.name), c.imported);
  }
  fs::remove_all(outside);
}

// A FIFO (or any file that is not a regular file) at a path the importers read is never waited
// on: with twenty imports at once (more than the blocking pool's threads) the settings still
// answer, and a layout that is a FIFO fails with kind "io".
TEST_F(Home, AFifoAtAnyPathTheImportersReadNeverHoldsThePool) {
  const fs::path lunar_game = support::home() / ".lunarclient" / "settings" / "game";
  const fs::path laby_hud = dot / "labymod-neo" / "configs" / "labymod" / "hud";
  const struct {
    fs::path fifo;
    const char* laby_kind;   // how the LabyMod import ends: "ok" or the error kind
    const char* lunar_kind;  // the same for Lunar Client
  } cases[] = {
      {laby_hud / "widgets.json", "io", "ok"},
      {laby_hud / "default.json", "io", "ok"},
      {lunar_game / "Profile" / "mods.json", "ok", "io"},
      {lunar_game / "mods.json", "ok", "ok"},
      {lunar_game / "profile_manager.json", "ok", "ok"},
      {dot / "options.txt", "ok", "ok"},
      {dot / "servers.dat", "ok", "ok"},
      {dot / "hotbar.nbt", "ok", "ok"},
      {dot / "resourcepacks" / "Faithful.zip", "ok", "ok"},
      {dot / "launcher_profiles.json", "ok", "ok"},
      {dot / "saves" / "Survival" / "level.dat", "ok", "ok"},
      {dot / "saves" / "Survival" / "region" / "r.0.0.mca", "ok", "ok"},
  };
  auto kind_of = [](const lib::Outcome& o) {
    if (o.resolved) return std::string("ok");
    auto body = nlohmann::json::parse(o.body, nullptr, false);
    return body.is_object() && body.contains("kind") ? body["kind"].get<std::string>() : o.body;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fifo.string());
    clear();
    fakes::foreign::official_install(support::home());
    install("a");
    const bool lunar_case = c.fifo.string().find(".lunarclient") != std::string::npos;
    const bool laby_case = c.fifo.string().find("labymod") != std::string::npos;
    // The other client's layout is an ordinary file; a Lunar case keeps an older profile, found
    // as the newest entry when the FIFO is not one.
    if (!laby_case) fakes::foreign::labymod_layout(dot, R"({"configs":{"fps":{"enabled":true,"areaIdentifier":"TOP_LEFT"}}})");
    if (!lunar_case) fakes::foreign::lunar_layout(support::home(), fakes::foreign::kLunarFive);
    if (lunar_case) {
      put(lunar_game / "Old" / "mods.json", fakes::foreign::kLunarFive);
      fs::last_write_time(lunar_game / "Old" / "mods.json", fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    fs::remove(c.fifo);
    fs::create_directories(c.fifo.parent_path());
    ASSERT_EQ(::mkfifo(c.fifo.c_str(), 0600), 0);
    // Whatever happens, no reader stays blocked on the FIFO after the case: a writer's open lets
    // one that waits in open() go on to an empty read.
    struct Release {
      fs::path fifo;
      ~Release() {
        for (int i = 0; i < 64; ++i) {
          int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd < 0) break;
          ::close(fd);
        }
      }
    } release{c.fifo};

    // Nine of each client's imports: more than the pool's eight threads if their reads waited.
    std::vector<std::pair<std::string, std::future<lib::Outcome>>> calls;
    for (int i = 0; i < 9; ++i) {
      calls.emplace_back("labymod", support::start_call(fakes::test_state(), "import_client_layout",
                                                        R"({"client":"labymod","overwrite":true})"));
      calls.emplace_back("lunar", support::start_call(fakes::test_state(), "import_client_layout",
                                                      R"({"client":"lunar","overwrite":true})"));
    }
    for (int i = 0; i < 2; ++i)
      calls.emplace_back("settings", support::start_call(fakes::test_state(), "import_settings",
                                                         R"({"options":true,"servers":true,"packs":true,"worlds":true})"));
    calls.emplace_back("scan", support::start_call(fakes::test_state(), "scan_import"));
    auto settings = support::start_call(fakes::test_state(), "get_settings");
    ASSERT_EQ(settings.wait_for(support::kEventCeiling), std::future_status::ready) << "the blocking pool is held";
    EXPECT_TRUE(settings.get().resolved);
    for (auto& [what, answer] : calls) {
      ASSERT_EQ(answer.wait_for(support::kEventCeiling), std::future_status::ready) << what;
      const lib::Outcome o = answer.get();
      const std::string kind = kind_of(o);
      if (what == "labymod") EXPECT_EQ(kind, c.laby_kind) << o.body;
      else if (what == "lunar") EXPECT_EQ(kind, c.lunar_kind) << o.body;
      else EXPECT_EQ(kind, "ok") << what << ": " << o.body;
    }
  }
}

TEST_F(Home, LegacyOptionsAreNotWrittenButTheHotbarIs) {
  fakes::foreign::official_install(support::home());
  put(dot / "options.txt", "fov:0.25\nkey_key.jump:57\n");
  put(game("d") / "options.txt", "version:3955\nfov:1\n");
  auto r = settings_import_body(std::string("d"), {.options = true}, nullptr);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->legacy_options);
  EXPECT_FALSE(r->options);
  EXPECT_TRUE(r->hotbar);
  EXPECT_EQ(read(game("d") / "options.txt"), "version:3955\nfov:1\n");
}

TEST_F(Home, UnsafeDropIdIsListedNowhereWhileWorldsStillCome) {
  fakes::foreign::official_install(support::home());
  auto r = settings_import_body(std::string("CON"), all(), nullptr);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->drops.empty());
  EXPECT_EQ(r->worlds, 1u);
  EXPECT_FALSE(r->options || r->servers || r->hotbar);
}

TEST_F(Home, RefusalSentences) {
  auto message = [](const lib::Result<ImportSummary>& r) { return r.ok() ? std::string("ok") : r.error().message; };
  EXPECT_EQ(message(settings_import_body(std::nullopt, all(), nullptr)), "No existing Minecraft installation found");
  fs::create_directories(dot / "resourcepacks");
  EXPECT_EQ(message(settings_import_body(std::string("d"), all(), nullptr)), "No existing Minecraft installation found");
  fakes::foreign::official_install(support::home());
  EXPECT_EQ(message(settings_import_body(std::nullopt, all(), nullptr)),
            "No installed version to import into \u2014 press Play once first");
}

TEST_F(Home, ImportsWaitForARunningBenchmark) {
  fakes::foreign::official_install(support::home());
  fakes::test_state().benchmark_running = true;
  for (const char* name : {"import_settings", "import_client_layout"}) {
    const std::string args = std::string(name) == "import_settings"
                                 ? R"({"options":true,"servers":true,"packs":true,"worlds":true})"
                                 : R"({"client":"lunar","overwrite":false})";
    lib::Outcome o = call(name, args);
    EXPECT_FALSE(o.resolved) << name;
    EXPECT_NE(o.body.find("A benchmark is running"), std::string::npos) << name << ": " << o.body;
  }
  fakes::test_state().benchmark_running = false;
}

TEST_F(Home, WorldTooLargeForTheFreeSpaceIsSkipped) {
  fakes::foreign::official_install(support::home());
  fs::path store = support::home() / "store", record = support::home() / "swept.json";
  auto tiny = [](const fs::path&) -> std::optional<std::uint64_t> { return 3; };
  EXPECT_EQ(copy_worlds(dot, store, record, false, tiny), 0u);
  EXPECT_FALSE(fs::exists(store / "Survival"));
  EXPECT_EQ(copy_worlds(dot, store, record, false), 1u);
  fs::remove_all(store);
  fs::remove(record);
}

TEST_F(Home, ScanReportsTheInstallationClientsAndLayouts) {
  fakes::foreign::official_install(support::home());
  fs::path lunar = fakes::foreign::lunar_layout(support::home(), fakes::foreign::kLunarFive);
  fs::create_directories(dot / "labymod-neo");
  fs::create_directories(dot / "LabyMod");
  fs::create_directories(dot / "feather");
  lib::Outcome o = call("scan_import");
  ASSERT_TRUE(o.resolved) << o.body;
  EXPECT_EQ(o.body, R"({"source":")" + dot.string() +
                        R"(","has_options":true,"legacy_options":false,"has_servers":true,"server_count":3,)"
                        R"("active_packs":["Faithful.zip","Pastel"],"total_packs":3,"worlds":["Survival"],"has_hotbar":true,)"
                        R"("clients":["Lunar Client","Feather","LabyMod"],"layouts":[{"client":"lunar","label":"Lunar Client",)"
                        R"("path":")" + lunar.string() + R"(","widgets":5,"mapped":4,"enabled":3}]})");
  EXPECT_EQ(call("scan_import").body, o.body);
}

TEST_F(Home, ScanIsNullWithoutAFolderOrAnythingToBringOver) {
  fakes::foreign::lunar_layout(support::home(), fakes::foreign::kLunarFive);
  EXPECT_EQ(call("scan_import").body, "null");
  fs::create_directories(dot / "feather");
  fs::remove_all(support::home() / ".lunarclient");
  EXPECT_EQ(call("scan_import").body, "null");
  // Only a layout: the installation half is empty.
  fakes::foreign::labymod_layout(dot, R"({"configs":{"fps":{"enabled":true,"areaIdentifier":"TOP_LEFT"},"ping":{}}})");
  lib::Outcome o = call("scan_import");
  EXPECT_NE(o.body.find(R"("has_options":false,"legacy_options":false,"has_servers":false,"server_count":null,)"
                        R"("active_packs":[],"total_packs":0,"worlds":[],"has_hotbar":false,"clients":["Feather","LabyMod"])"),
            std::string::npos)
      << o.body;
  EXPECT_NE(o.body.find(R"("label":"LabyMod 4")"), std::string::npos);
  EXPECT_NE(o.body.find(R"("widgets":2,"mapped":2,"enabled":1)"), std::string::npos);
}

TEST_F(Home, CommandsRejectWithTheirSentencesAndSkipRunningDrops) {
  lib::Outcome none = call("import_settings", R"({"options":true,"servers":true,"packs":true,"worlds":true})");
  EXPECT_FALSE(none.resolved);
  EXPECT_NE(none.body.find("No existing Minecraft installation found"), std::string::npos) << none.body;
  fakes::foreign::official_install(support::home());
  fakes::foreign::lunar_layout(support::home(), fakes::foreign::kLunarFive);
  install("a");
  install("b");
  auto session = fakes::test_state().running_games.register_session("b");
  lib::Outcome ok = call("import_settings", R"({"dropId":null,"options":true,"servers":false,"packs":false,"worlds":false})");
  EXPECT_EQ(ok.body, R"({"drops":["a"],"options":true,"legacy_options":false,"servers":false,"hotbar":true,"packs":0,)"
                     R"("worlds":0,"skipped_running":["b"]})");
  lib::Outcome layout = call("import_client_layout", R"({"client":"lunar","overwrite":true})");
  EXPECT_NE(layout.body.find(R"("drops":["a"])"), std::string::npos) << layout.body;
  EXPECT_NE(layout.body.find(R"("skipped_running":["b"])"), std::string::npos);
  fakes::test_state().running_games.retire("b", session.session);
  lib::Outcome laby = call("import_client_layout", R"({"client":"labymod","overwrite":false})");
  EXPECT_FALSE(laby.resolved);
  EXPECT_NE(laby.body.find("No LabyMod 4 settings found on this PC"), std::string::npos) << laby.body;
  EXPECT_FALSE(call("import_client_layout", R"({"client":"feather","overwrite":false})").resolved);
}
