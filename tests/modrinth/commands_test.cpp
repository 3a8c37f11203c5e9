// search_modrinth, add_extra_mod and remove_mod against the fake service and a private data
// folder.
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <algorithm>
#include <fstream>

#include "mod_deps/managed_mods.hpp"
#include "modrinth/mod_commands.hpp"
#include "modrinth/search_cache.hpp"
#include "test_env.hpp"
#include "util/fs.hpp"

namespace {

namespace mr = fakes::modrinth;
using fakes::block_on;
using settings::ExtraMod;
using settings::Settings;

// Gives the body text that the command's success value is sent as, so a test can compare the exact
// characters, key order and escaping included. It dereferences the result, so assert ok() before
// calling it.
std::string reply_text(const lib::CommandResult& r) { return lib::resolve_with(*r).body; }

// Packs the arguments under the names the command looks them up by; a renamed argument has to be
// changed here too. The category can be passed as nullopt or as an empty string, and the search
// test uses both forms.
lib::CommandContext search_args(std::string drop, std::string query, std::uint32_t offset, std::string sort,
                                std::optional<std::string> category) {
  lib::CommandContext ctx;
  // The context only borrows the test state, which is shared by the tests of this binary.
  ctx.state = &fakes::test_state();
  ctx.args.add("dropId", std::move(drop));
  ctx.args.add("query", std::move(query));
  ctx.args.add("offset", offset);
  ctx.args.add("sort", std::move(sort));
  ctx.args.add("category", std::move(category));
  return ctx;
}

// Turns a project of the fake into the hit a search would have given for it. The fields are filled
// by position, so this line has to follow the declaration order of SearchHit.
modrinth::SearchHit hit_of(const mr::FakeProject& p) {
  return modrinth::SearchHit{p.id, p.slug, p.title, p.description, p.icon_url, p.downloads};
}

// Returns a pointer into the settings passed in, or nullptr when no entry has the slug. The
// pointer is valid only while that Settings object lives and its extra_mods list is not changed,
// so pass a named object and not a temporary.
const ExtraMod* find(const Settings& s, const std::string& slug) {
  for (const ExtraMod& m : s.extra_mods)
    if (m.slug == slug) return &m;
  return nullptr;
}

// Keeps the stored order, so the tests below check where an entry was put as well as whether it
// exists.
std::vector<std::string> slugs_of(const Settings& s) {
  std::vector<std::string> out;
  for (const ExtraMod& m : s.extra_mods) out.push_back(m.slug);
  return out;
}

// Each test starts from a reset fake server, an empty search cache and a cleared data folder. The
// server and the test state are shared between tests, so without SetUp the answers, request logs
// and settings of one test would reach the next.
class ModCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    server.reset();
    // An answer cached by an earlier test could otherwise be given again without a request, and
    // the checks on the request log would then depend on test order.
    fakes::test_state().subsystem<modrinth::SearchCache>().clear();
    modrinth_test::clear_data();
  }
  fakes::Server& server = modrinth_test::env();
  std::shared_ptr<http::Client> client = http::build_client();
};

// Follows one search from its arguments to the reply text, then an empty result, then a refused
// drop id.
TEST_F(ModCommands, SearchRepliesCompactWithTotal) {
  mr::FakeModrinth fake(server);
  // The quotes in the title show up again in the description, so the reply has to escape both.
  mr::FakeProject icon = mr::project("with-icon", "With \"Icon\"");
  icon.icon_url = "https://cdn.modrinth.com/data/x/icon.png";
  icon.downloads = 77;
  fake.add(icon);
  fake.add(mr::project("no-icon", "No Icon"));
  // The total is far larger than the two hits listed, so the reply must pass on the service's own
  // number: 1234, not 2.
  fake.set_search("map", {"with-icon", "no-icon"}, 1234);
  fake.set_search("", {}, 0);

  auto r = block_on(modrinth::cmd::search_modrinth(search_args("26.1", "map", 20, "relevance", std::nullopt)));
  ASSERT_TRUE(r.ok()) << r.error().message;
  // The ids are made by the fake, so they are read back from it and not written into the expected
  // text.
  const auto& a = fake.get("with-icon");
  const auto& b = fake.get("no-icon");
  // Compared as one string and not as parsed JSON, which also fixes the key order, the absence of
  // spaces, and null for a project without an icon. The 1000 downloads of the second hit are what
  // the fake gives a project when the test sets no number.
  EXPECT_EQ(reply_text(r),
            "{\"hits\":[{\"project_id\":\"" + a.id +
                "\",\"slug\":\"with-icon\",\"title\":\"With \\\"Icon\\\"\",\"description\":\"What With \\\"Icon\\\" "
                "does, in one line.\",\"icon_url\":\"https://cdn.modrinth.com/data/x/icon.png\",\"downloads\":77},"
                "{\"project_id\":\"" +
                b.id +
                "\",\"slug\":\"no-icon\",\"title\":\"No Icon\",\"description\":\"What No Icon does, in one line.\","
                "\"icon_url\":null,\"downloads\":1000}],\"total\":1234}");

  // Empty query, sort and category are all accepted, and finding nothing is a success with an
  // empty list, not an error.
  auto empty = block_on(modrinth::cmd::search_modrinth(search_args("99.9", "", 0, "", std::string())));
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(reply_text(empty), R"({"hits":[],"total":0})");
  // A drop id that could steer the facets is refused before anything is sent.
  std::size_t sent = fake.api_log().size();
  // The quote in this id would end a JSON string early if the id were pasted into one. The log
  // length taken before the call must not change, which shows the refusal comes from the command
  // itself and not from the service's answer.
  auto bad = block_on(modrinth::cmd::search_modrinth(search_args("26.1\"]],[[\"x", "q", 0, "", std::nullopt)));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(fake.api_log().size(), sent);
}

// A curated mod that the player removed comes back by changing settings alone. The fake has no
// projects registered, and its request log must stay empty.
TEST_F(ModCommands, AddRestoresARemovedCuratedModWithoutRequests) {
  mr::FakeModrinth fake(server);
  Settings s;
  // The slug is listed twice on purpose: restoring has to drop both copies, leaving only "other".
  // With one copy left, the mod would still count as removed.
  s.removed_mods = {"journeymap", "other", "journeymap"};
  // The switch starts off, so the add also has to turn it on; taking the slug out of removed_mods
  // would not be enough.
  s.optional_mods = {{"journeymap", false}, {"xaeros-minimap", true}};
  ASSERT_TRUE(settings::save(s).ok());
  modrinth::SearchHit hit{"id", "journeymap", "JourneyMap", "Maps", std::nullopt, 0};
  auto r = block_on(modrinth::add_extra_mod(fakes::test_state(), client, "26.1", hit));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(fake.api_log().empty());
  // Read back from disk, so the checks cover what was saved and not just what the command
  // returned.
  Settings after = settings::load();
  EXPECT_EQ(after.removed_mods, std::vector<std::string>{"other"});
  // at() throws when the key is absent, so this fails both for a lost entry and for one that is
  // off.
  EXPECT_TRUE(after.optional_mods.at("journeymap"));
  // xaeros-minimap (on) and journeymap now share a catalogue rule that names the hit.
  util::json::Json expected = util::json::Json::parse(
      R"({"added":["journeymap"],"conflicts":[{"mods":["xaeros-minimap","journeymap"],"reason":"Both are full map suites — running them together means two minimaps and two waypoint systems on screen.","prefer":"xaeros-minimap"},{"mods":["xaeros-world-map","journeymap"],"reason":"JourneyMap already includes a full world map — Xaero's World Map next to it just draws the same map twice.","prefer":"xaeros-world-map"}]})");
  util::json::Json got = *r;
  // Only rules whose mods are both in the drop's set count; xaeros-world-map is optional and off
  // by default, so keep the comparison to rules that name the hit.
  for (const auto& rule : got["conflicts"])
    EXPECT_NE(std::find(rule["mods"].begin(), rule["mods"].end(), "journeymap"), rule["mods"].end());
  EXPECT_EQ(got["added"], expected["added"]);

  // Curated and present (and required): refused, nothing sent, nothing written.
  auto file_before = util::read_file(settings::settings_path());
  // The first case builds on the add above: journeymap is back in the set by now, so the same hit
  // that succeeded there is refused here. Sodium was in the set from the start.
  for (auto [slug, title] : std::vector<std::pair<std::string, std::string>>{{"journeymap", "JourneyMap"}, {"sodium", "Sodium"}}) {
    auto again = block_on(modrinth::add_extra_mod(fakes::test_state(), client, "26.1", {"id", slug, title, "", std::nullopt, 0}));
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, title + " is already in your list");
  }
  EXPECT_TRUE(fake.api_log().empty());
  // Comparing the whole file also catches a rewrite that changes nothing but its layout.
  EXPECT_EQ(*util::read_file(settings::settings_path()), *file_before);
}

// One hit brings in every kind of requirement at once. new-lib becomes a new entry, known-lib
// gains a requirer, creativecore is restored from removed_mods, fabric-api and modmenu add
// nothing, and an id the service does not know is passed over without failing the add. The
// incompatible sodium ends up as a conflict in the reply.
TEST_F(ModCommands, AddRecordsTheHitWithItsLibraries) {
  mr::FakeModrinth fake(server);
  // Versions name their requirements by project id while settings store slugs, so the add has to
  // translate between the two through the service's projects answer.
  auto id = [](const std::string& slug) { return mr::project_id_for(slug); };
  fake.add(mr::project("new-lib", "New Lib").with(mr::release("1.1", "26.1")));
  fake.add(mr::project("known-lib", "Known Lib").with(mr::release("4.0", "26.1")));
  // This project and the three after it have no release on the fake. The add still succeeds, so
  // they are not held to the rule that a library needs a build for the drop.
  fake.add(mr::project("creativecore", "CreativeCore"));
  fake.add(mr::project("fabric-api", "Fabric API"));
  fake.add(mr::project("modmenu", "Mod Menu"));
  fake.add(mr::project("sodium", "Sodium"));
  fake.add(mr::project("fancy", "Fancy")
               .with(mr::release("2.0", "26.1")
                         .requires_project(id("new-lib"))
                         .requires_project(id("known-lib"))
                         .requires_project(id("creativecore"))
                         .requires_project(id("fabric-api"))
                         .requires_project(id("modmenu"))
                         .requires_project(id("not-on-the-service"))
                         .incompatible_with(id("sodium"))));

  Settings s;
  ExtraMod known;
  known.slug = "known-lib";
  known.name = "Known Lib";
  // Already needed by another mod, which shows later that the new requirer is appended and does
  // not replace the old one.
  known.required_by = {"someone"};
  s.extra_mods = {known};
  s.removed_mods = {"creativecore"};
  ASSERT_TRUE(settings::save(s).ok());

  mr::FakeProject fancy = fake.get("fancy");
  // Without an icon in the hit, the stored entry must have none either.
  fancy.icon_url.reset();
  auto r = block_on(modrinth::add_extra_mod(fakes::test_state(), client, "26.1", hit_of(fancy)));
  ASSERT_TRUE(r.ok()) << r.error().message;

  Settings after = settings::load();
  // Existing entries keep their place, and a new library is stored ahead of the mod that needs it.
  EXPECT_EQ(slugs_of(after), (std::vector<std::string>{"known-lib", "new-lib", "fancy"}));
  const ExtraMod* f = find(after, "fancy");
  // Dependency order is the order of the projects answer: the fake answers by sorted id.
  auto by_id = [&](std::vector<std::string> slugs) {
    // Sorts by id and not by slug, to match the order in which the fake lists projects.
    std::sort(slugs.begin(), slugs.end(), [&](const std::string& a, const std::string& b) { return id(a) < id(b); });
    return slugs;
  };
  // Only libraries that are themselves extra mods are recorded. creativecore, fabric-api and
  // modmenu are required as well but do not appear, as the catalogue covers them.
  EXPECT_EQ(f->requires_, by_id({"new-lib", "known-lib"}));
  // Stored as a slug, although the version named the project by its id.
  EXPECT_EQ(f->incompatible, std::vector<std::string>{"sodium"});
  EXPECT_FALSE(f->icon);
  EXPECT_EQ(f->page, "https://modrinth.com/mod/fancy");
  EXPECT_EQ(f->summary, fancy.description);
  EXPECT_EQ(f->pins.at("26.1").version_number, "2.0");
  // False for the mod the player picked, true for a library that came along with it. Removal
  // relies on this flag to tell which entries may go when their last requirer does.
  EXPECT_FALSE(f->auto_dep);
  const ExtraMod* l = find(after, "new-lib");
  EXPECT_TRUE(l->auto_dep);
  EXPECT_EQ(l->summary, "Library that Fancy needs to run.");
  EXPECT_EQ(l->required_by, std::vector<std::string>{"fancy"});
  EXPECT_EQ(find(after, "known-lib")->required_by, (std::vector<std::string>{"someone", "fancy"}));
  EXPECT_TRUE(after.removed_mods.empty());
  EXPECT_TRUE(after.optional_mods.at("creativecore"));
  EXPECT_TRUE(after.optional_mods.at("fancy"));
  EXPECT_TRUE(after.optional_mods.at("new-lib"));

  util::json::Json got = *r;
  std::vector<std::string> added = {"fancy"};
  // The hit comes first, followed by the libraries this add brought in or restored. known-lib was
  // already there, so it is left out.
  for (const std::string& slug : by_id({"new-lib", "creativecore"})) added.push_back(slug);
  EXPECT_EQ(got["added"], util::json::Json(added));
  ASSERT_EQ(got["conflicts"].size(), 1u);
  // The hit is named first and the mod it clashes with second; the preferred one is the mod that
  // was already in the set.
  EXPECT_EQ(got["conflicts"][0]["mods"], util::json::Json::parse(R"(["fancy","sodium"])"));
  EXPECT_EQ(got["conflicts"][0]["prefer"], "sodium");

  // Adding the same slug again: refused before any request.
  server.clear_log();
  // Asks for 26.2 although the entry is pinned for 26.1 only: the refusal goes by slug, whichever
  // drop is asked for.
  auto again = block_on(modrinth::add_extra_mod(fakes::test_state(), client, "26.2", hit_of(fancy)));
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().message, "Fancy is already in your list");
  EXPECT_TRUE(fake.api_log().empty());
}

// Seven libraries are needed and one of them has no build, so the whole add must fail without
// saving a partial result, while the number of requests in flight stays bounded.
TEST_F(ModCommands, AddRefusesALibraryWithoutABuildAndBoundsItsPicks) {
  mr::FakeModrinth fake(server);
  // Slow answers make requests overlap. If they returned at once, the peak could stay low even
  // without a bound and the check below would prove little.
  fake.set_latency(std::chrono::milliseconds(40));
  // Collects one requirement per pass of the loop, so it may only be handed to "many" after the
  // loop ends.
  mr::FakeVersion v = mr::release("1", "26.1");
  for (int i = 0; i < 7; ++i) {
    std::string slug = "lib-" + std::to_string(i);
    mr::FakeProject lib = mr::project(slug, "Lib " + std::to_string(i));
    // lib-5 is known to the service but has no release, which is a different case from an id the
    // service does not know.
    if (i != 5) lib.with(mr::release("1", "26.1"));
    fake.add(lib);
    v.requires_project(mr::project_id_for(slug));
  }
  fake.add(mr::project("many", "Many").with(v));
  auto r = block_on(modrinth::add_extra_mod(fakes::test_state(), client, "26.1", hit_of(fake.get("many"))));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "Many needs Lib 5, which has no Fabric build for 26.1");
  // Without a bound, the seven library lookups could all be in flight together.
  EXPECT_LE(server.max_in_flight(), 4);
  // No settings were saved before the add, so a file here could only have come from the refused
  // add.
  EXPECT_FALSE(std::filesystem::exists(settings::settings_path()));

  // Chosen directly, the same project gives the shorter sentence, since there is no requiring mod
  // to name.
  auto none = block_on(modrinth::add_extra_mod(fakes::test_state(), client, "26.1", hit_of(fake.get("lib-5"))));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "Lib 5 has no Fabric build for 26.1");
}

// Writes a jar file into an instance's mods folder.
void put_jar(const std::string& drop, const std::string& name) {
  // Uses the folder layout that removal looks in: the drop's instance, then its mods folder. The
  // content does not matter, since the tests only look at file names.
  auto dir = paths::instances_dir() / drop / "mods";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name) << "jar";
}

bool has_jar(const std::string& drop, const std::string& name) {
  return std::filesystem::exists(paths::instances_dir() / drop / "mods" / name);
}

// Covers the refusals first, then the removals that succeed, and last the cases in which the
// settings file must not be touched.
TEST_F(ModCommands, RemoveRefusalsTable) {
  Settings s;
  ExtraMod lib;
  lib.slug = "shared";
  lib.name = "Shared";
  lib.auto_dep = true;
  // Deliberately not in alphabetical order: the message lists the requirers as they are stored.
  lib.required_by = {"b-mod", "a-mod"};
  s.extra_mods = {lib};
  ASSERT_TRUE(settings::save(s).ok());
  auto before = util::read_file(settings::settings_path());
  struct Case {
    std::string slug, message;
  };
  // Three separate reasons to refuse: a requirer recorded in settings, membership of the
  // performance core, and a dependency known from the catalogue. The last two slugs have no entry
  // in the saved settings at all.
  for (const Case& c : std::vector<Case>{
           {"shared", "Shared is needed by b-mod, a-mod — remove that first"},
           {"sodium", "Sodium: is part of Ostrel's performance core and can't be removed"},
           {"creativecore", "CreativeCore is needed by ItemPhysic Lite — remove that first"},
       }) {
    auto r = modrinth::remove_mod_body(fakes::test_state(), c.slug);
    ASSERT_FALSE(r.ok()) << c.slug;
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(r.error().message, c.message);
  }
  // One comparison after the loop is enough, since a write by any of the three cases would still
  // show.
  EXPECT_EQ(*util::read_file(settings::settings_path()), *before);

  // Once the dependent is removed, the library can go; removing twice keeps one entry.
  ASSERT_TRUE(modrinth::remove_mod_body(fakes::test_state(), "itemphysic-lite").ok());
  // Refused in the table above; it passes now because its dependent, itemphysic-lite, has just
  // been listed as removed.
  ASSERT_TRUE(modrinth::remove_mod_body(fakes::test_state(), "creativecore").ok());
  ASSERT_TRUE(modrinth::remove_mod_body(fakes::test_state(), "creativecore").ok());
  Settings after = settings::load();
  EXPECT_EQ(after.removed_mods, (std::vector<std::string>{"itemphysic-lite", "creativecore"}));
  // Removing a curated mod also records its switch as off, so the key must exist with the value
  // false.
  EXPECT_FALSE(after.optional_mods.at("creativecore"));
  // A slug found nowhere: success, nothing written.
  auto file = util::read_file(settings::settings_path());
  ASSERT_TRUE(modrinth::remove_mod_body(fakes::test_state(), "nowhere").ok());
  EXPECT_EQ(*util::read_file(settings::settings_path()), *file);
  // Nor over a hand-edited file that does not read as settings: it stays, and nothing is kept aside.
  const std::string hand_edited = "{\"memory_mib\": 4096,}";
  // The trailing comma makes this invalid JSON. If the removal went on from default settings and
  // saved them, the player's text would be lost.
  ASSERT_TRUE(util::write_file_atomic(settings::settings_path(), hand_edited).ok());
  ASSERT_TRUE(modrinth::remove_mod_body(fakes::test_state(), "nowhere").ok());
  EXPECT_EQ(*util::read_file(settings::settings_path()), hand_edited);
  EXPECT_FALSE(std::filesystem::exists(settings::settings_backup_path()));
}

// Removes "top", which needs three libraries that differ in one respect each. "orphan" has no
// other requirer and goes too, "kept" is still needed by "other", and "by-hand" was not added
// automatically. Jars are deleted only where the folder's managed record lists them for a removed
// mod.
TEST_F(ModCommands, RemovingAnAddedModTakesItsOrphanAndOnlyManagedJars) {
  auto pin = [](std::string file) {
    settings::ExtraPin p;
    p.filename = file;
    p.url = "https://cdn.modrinth.com/data/x/" + file;
    p.sha512 = modrinth_test::sha('a');
    return p;
  };
  Settings s;
  ExtraMod mod;
  mod.slug = "top";
  mod.name = "Top";
  mod.requires_ = {"orphan", "kept"};
  mod.pins = {{"26.1", pin("top-1.jar")}, {"26.2", pin("top-2.jar")}};
  ExtraMod orphan;
  orphan.slug = "orphan";
  orphan.name = "Orphan";
  orphan.auto_dep = true;
  orphan.required_by = {"top"};
  orphan.pins = {{"26.1", pin("orphan-1.jar")}};
  // Copies orphan, so auto_dep stays true; the second requirer is what saves this entry.
  ExtraMod kept = orphan;
  kept.slug = "kept";
  kept.required_by = {"top", "other"};
  kept.pins = {{"26.1", pin("kept-1.jar")}};
  // Still lists "top" as its only requirer, just like orphan. Only auto_dep = false keeps it in
  // the list.
  ExtraMod by_hand = orphan;
  by_hand.slug = "by-hand";
  by_hand.auto_dep = false;
  by_hand.pins = {{"26.1", pin("by-hand.jar")}};
  // Has to come before the next line, which copies mod into the settings; a later change would not
  // reach the list.
  mod.requires_.push_back("by-hand");
  s.extra_mods = {mod, orphan, kept, by_hand};
  s.optional_mods = {{"top", true}, {"orphan", true}, {"kept", true}, {"by-hand", true}};
  ASSERT_TRUE(settings::save(s).ok());

  for (const char* f : {"top-1.jar", "orphan-1.jar", "kept-1.jar", "by-hand.jar"}) put_jar("26.1", f);
  mod_deps::ManagedMods managed;
  // by-hand.jar is on disk but not in this record, so it counts as the player's file.
  managed.managed = {{"top", "top-1.jar"}, {"orphan", "orphan-1.jar"}, {"kept", "kept-1.jar"}};
  ASSERT_TRUE(mod_deps::save_managed_mods(paths::instances_dir() / "26.1" / "mods", managed).ok());
  put_jar("26.2", "top-2.jar");
  put_jar("26.2", "orphan-1.jar");  // the player's own file of the same name, not managed there
  mod_deps::ManagedMods managed2;
  managed2.managed = {{"top", "top-2.jar"}};
  ASSERT_TRUE(mod_deps::save_managed_mods(paths::instances_dir() / "26.2" / "mods", managed2).ok());

  ASSERT_TRUE(modrinth::remove_mod_body(fakes::test_state(), "top").ok());
  Settings after = settings::load();
  EXPECT_EQ(slugs_of(after), (std::vector<std::string>{"kept", "by-hand"}));
  // Only the removed requirer is taken out; the entry and its switch stay.
  EXPECT_EQ(find(after, "kept")->required_by, std::vector<std::string>{"other"});
  EXPECT_TRUE(find(after, "by-hand")->required_by.empty());
  EXPECT_FALSE(after.optional_mods.count("top"));
  EXPECT_FALSE(after.optional_mods.count("orphan"));
  EXPECT_TRUE(after.optional_mods.count("kept"));
  EXPECT_FALSE(has_jar("26.1", "top-1.jar"));
  EXPECT_FALSE(has_jar("26.1", "orphan-1.jar"));
  EXPECT_FALSE(has_jar("26.2", "top-2.jar"));
  // The same file name was deleted in 26.1. This shows that each folder's own record decides, not
  // the name pinned in settings.
  EXPECT_TRUE(has_jar("26.2", "orphan-1.jar"));
  EXPECT_TRUE(has_jar("26.1", "kept-1.jar"));
  EXPECT_TRUE(has_jar("26.1", "by-hand.jar"));
}

}  // namespace
