// Missing-library resolution against the fake service: the candidate order, the check that a
// free-text search hit really provides the missing id, overrides of unfitting curated builds,
// and the undo that takes the added entries out of settings.json again.
#include <gtest/gtest.h>

#include <set>

#include "drop_ids.hpp"
#include "test_state.hpp"

#include "drops/catalogue.hpp"
#include "modrinth/api.hpp"
#include "modrinth/extra_resolution.hpp"
#include "modrinth/missing_libraries.hpp"
#include "modrinth/search_cache.hpp"
#include "test_env.hpp"

namespace {

namespace mr = fakes::modrinth;
using fakes::block_on;
using modrinth::DepProblem;
using settings::ExtraMod;
using settings::Settings;

// The slugs of the built-in catalogue's entries for 26.1, as the mod plan hands them over.
std::set<std::string> curated_26_1() {
  // Stays empty when the catalogue lookup fails, in which case no candidate would be skipped as
  // curated.
  std::set<std::string> slugs;
  if (auto pins = drops::pins_for_version("26.1"); pins.ok())
    for (const auto& p : *pins) slugs.insert(p.slug);
  return slugs;
}

// Describes a dependency that is absent altogether: found_files and found_versions stay empty, and
// "*" accepts any version. Tests about a present but unfitting build fill in those fields
// themselves.
DepProblem missing(std::string jar, std::string mod_name, std::string dep) {
  DepProblem d;
  d.mod_file = std::move(jar);
  d.mod_id = "requirer";
  d.mod_name = std::move(mod_name);
  d.dep_id = std::move(dep);
  d.requirement_text = "*";
  d.requirement = util::json::Json("*");
  return d;
}

// The file name links a problem to the plan: a problem's mod_file is matched to it to learn the
// slug of the mod that needs the library.
drops::ModPin planned_pin(std::string slug, std::string name, std::string file) {
  drops::ModPin p;
  p.slug = std::move(slug);
  p.name = std::move(name);
  p.filename = std::move(file);
  p.version_number = "2.0";
  p.sha512 = modrinth_test::sha('e');
  // Reads p.slug and not the parameter, which was moved from above and may be empty by now.
  p.page = "https://modrinth.com/mod/" + p.slug;
  return p;
}

// The target of a request address, as the fake's log shows it.
std::string target(const lib::Result<std::string>& url) { return url->substr(std::string("https://api.modrinth.com").size()); }
// For an address that is already a plain string; the overload above unwraps a result and needs it
// to hold a value. Both cut off the host part by its length without comparing it.
std::string target(const std::string& url) { return url.substr(std::string("https://api.modrinth.com").size()); }

// The resolver is handed the search cache of the shared test state, so it is cleared here along
// with the server and the data folder; otherwise a cached search would leave a gap in the expected
// request log.
class MissingLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    server.reset();
    fakes::test_state().subsystem<modrinth::SearchCache>().clear();
    modrinth_test::clear_data();
  }
  fakes::Server& server = modrinth_test::env();
  std::shared_ptr<http::Client> client = http::build_client();
};

// Walks through every source of candidates, each one failing until the last: the requirer's own
// declared dependencies, the missing id used as a slug in two spellings, then the search hits.
TEST_F(MissingLibraries, CandidateOrderAndSearchHitsThatDoNotProvideTheId) {
  mr::FakeModrinth fake(server);
  std::string some_dep_id = mr::project_id_for("some-dep");
  // The requirer's release names some-dep as a requirement, which makes it the first candidate.
  fake.add(mr::project("modmenu", "Mod Menu").with(mr::release("18.0", "26.1").requires_project(some_dep_id)));
  // Has a build for 26.2 only, so it is asked about and passed over.
  fake.add(mr::project("some-dep", "Some Dep").with(mr::release("1", "26.2")));
  fake.add(mr::project("impostor", "Impostor").with(mr::release("1", "26.1")));  // declares only "impostor"
  // Its jar declares "cloth_config" next to its own id, and that is what gets it accepted. Neither
  // its slug nor its title matches the missing id.
  fake.add(mr::project("real-cloth", "Real Cloth").with(mr::release("7", "26.1").providing({"real-cloth", "cloth_config"})));
  // The search text is the id with its underscore turned into a space.
  fake.set_search("cloth config", {"impostor", "real-cloth"});

  Settings s;
  s.memory_mib = 3072;
  // Two jars need the same id, yet the log below shows one round of requests and the result one
  // new entry.
  std::vector<DepProblem> unmet = {missing("modmenu-18.jar", "Mod Menu", "cloth_config"),
                                   missing("other.jar", "Other", "cloth_config")};
  // Only the first jar is in the plan. "other.jar" has no known slug, which is why required_by
  // later names modmenu alone.
  std::vector<drops::ModPin> planned = {planned_pin("modmenu", "Mod Menu", "modmenu-18.jar")};
  auto fix = block_on(mod_deps::resolve_missing_libraries(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), unmet, planned, curated_26_1(), s));
  ASSERT_TRUE(fix.has_value());

  // The order matters. The requirer's build and the projects it names are looked up and the search
  // is sent before any candidate is tried; then come the candidates in order of preference, and
  // last the details of the accepted one.
  std::vector<std::string> expected = {
      target(modrinth::versions_url("modmenu", fakes::drop("26.1"))),
      target(modrinth::projects_url({some_dep_id})),
      target(modrinth::search_url(fakes::drop("26.1"), "cloth config", "relevance", std::nullopt, 0)),
      target(modrinth::versions_url("some-dep", fakes::drop("26.1"))),
      target(modrinth::versions_url("cloth_config", fakes::drop("26.1"))),
      target(modrinth::versions_url("cloth-config", fakes::drop("26.1"))),
      target(modrinth::versions_url("impostor", fakes::drop("26.1"))),
      target(modrinth::versions_url("real-cloth", fakes::drop("26.1"))),
      target(modrinth::projects_url({"real-cloth"})),
  };
  EXPECT_EQ(fake.api_log(), expected);
  // Both search-hit jars were fetched and read before either was accepted.
  EXPECT_EQ(fake.cdn_log().size(), 2u);

  ASSERT_EQ(fix->undo.added, std::vector<std::string>{"real-cloth"});
  const Settings& c = fix->settings;
  ASSERT_EQ(c.extra_mods.size(), 1u);
  const ExtraMod& e = c.extra_mods[0];
  EXPECT_EQ(e.name, "Real Cloth");
  EXPECT_TRUE(e.auto_dep);
  // Both flags are set: the entry was added automatically, and it is forced, unlike a library
  // found by the ordinary refresh.
  EXPECT_TRUE(e.forced);
  EXPECT_TRUE(e.requires_.empty());
  EXPECT_EQ(e.required_by, std::vector<std::string>{"modmenu"});
  EXPECT_EQ(e.summary, "Library Mod Menu needs to run — Ostrel read that out of the jar itself.");
  EXPECT_EQ(e.page, "https://modrinth.com/mod/real-cloth");
  EXPECT_EQ(e.pins.at("26.1").sha512, fake.file_of("real-cloth", "7").sha512);
  EXPECT_TRUE(c.optional_mods.at("real-cloth"));
  // Settings that have nothing to do with the resolution come through unchanged.
  EXPECT_EQ(c.memory_mib, 3072u);
}

// A search hit with a build for the drop is still not enough if its jar does not provide the id.
// The second half checks the sentence the player then gets.
TEST_F(MissingLibraries, NoFittingCandidateGivesTheSentence) {
  mr::FakeModrinth fake(server);
  fake.add(mr::project("lookalike", "Lookalike").with(mr::release("1", "26.1")));
  fake.set_search("bar", {"lookalike"});
  std::vector<DepProblem> unmet = {missing("foo.jar", "Foo", "bar")};
  auto fix = block_on(mod_deps::resolve_missing_libraries(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), unmet, {}, curated_26_1(), Settings{}));
  EXPECT_FALSE(fix.has_value());
  EXPECT_EQ(fake.cdn_log().size(), 1u);  // the hit's jar was read and did not declare "bar"

  // The opposite kind of problem: the library is present, but in versions that do not satisfy the
  // requirement.
  DepProblem old = missing("baz.jar", "Baz", "qux");
  old.found_versions = "1.0, 1.1";
  old.requirement_text = ">=2";
  lib::CommandError e = mod_deps::missing_library_message({unmet[0], old});
  EXPECT_EQ(e.kind, lib::ErrorKind::state);
  // "*" is left out of the sentence since it says nothing useful, while ">=2" is shown together
  // with the versions found.
  EXPECT_EQ(e.message,
            "A mod is missing a library it can't run without: Foo needs \"bar\"; Baz needs \"qux\" >=2 but has 1.0, 1.1. "
            "Ostrel couldn't find a fitting build on Modrinth — switch that mod off in the mod list, or install the "
            "library yourself.");
}

// An id can stand for a project with another slug. Here that project is curated and already in the
// set, so looking it up would be a wasted request.
TEST_F(MissingLibraries, AliasesAndCuratedCandidatesAreSkippedWithoutRequests) {
  mr::FakeModrinth fake(server);
  fake.add(mr::project("fabric", "Not The API").with(mr::release("1", "26.1")));
  std::vector<DepProblem> unmet = {missing("x.jar", "X", "fabric")};
  auto fix = block_on(mod_deps::resolve_missing_libraries(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), unmet, {}, curated_26_1(), Settings{}));
  // "fabric-api" is curated for the drop: skipped; "fabric" itself is tried next.
  ASSERT_TRUE(fix.has_value());
  EXPECT_EQ(fix->undo.added, std::vector<std::string>{"fabric"});
  EXPECT_EQ(fix->settings.extra_mods[0].summary, "Library X needs to run — Ostrel read that out of the jar itself.");
  // Searches each logged address in full, so the slug would be noticed inside a query as well as
  // in a path.
  for (const std::string& t : fake.api_log()) EXPECT_EQ(t.find("fabric-api"), std::string::npos) << t;
}

// The library is in the set, but its build is too old for the mod that needs it. Three cases
// follow: a new override entry, an existing entry that is updated, and a curated file that already
// fits.
TEST_F(MissingLibraries, UnfittingCuratedBuildGetsAnOverride) {
  mr::FakeModrinth fake(server);
  // Of the three builds, 2.0 fails ">=2.5" and 3.0-beta is on the beta channel, so 2.6 is picked
  // although it is not the newest.
  fake.add(mr::project("creativecore", "CreativeCore")
               .with(mr::release("3.0-beta", "26.1").type("beta"))
               .with(mr::release("2.6", "26.1"))
               .with(mr::release("2.0", "26.1")));
  DepProblem dep = missing("itemphysic.jar", "ItemPhysic Lite", "creativecore");
  // Naming the file found ties the problem to the curated entry in the plan, so its slug may be
  // used as an override instead of being skipped.
  dep.found_files = {"creativecore-2.0.jar"};
  dep.found_versions = "2.0";
  dep.requirement = util::json::Json(">=2.5");
  dep.requirement_text = ">=2.5";
  std::vector<drops::ModPin> planned = {planned_pin("itemphysic-lite", "ItemPhysic Lite", "itemphysic.jar"),
                                        planned_pin("creativecore", "CreativeCore", "creativecore-2.0.jar")};
  auto fix = block_on(mod_deps::resolve_missing_libraries(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), {dep}, planned, curated_26_1(), Settings{}));
  ASSERT_TRUE(fix.has_value());
  ASSERT_EQ(fix->undo.added, std::vector<std::string>{"creativecore"});
  const ExtraMod& e = fix->settings.extra_mods[0];
  EXPECT_EQ(e.pins.at("26.1").version_number, "2.6");
  // The requirement is stored with the entry, next to the pin that was chosen for it.
  EXPECT_EQ(e.version_range, ">=2.5");
  EXPECT_EQ(e.required_by, std::vector<std::string>{"itemphysic-lite"});
  EXPECT_EQ(e.summary, "Build that ItemPhysic Lite needs (>=2.5) — Ostrel's own pick for this drop is 2.0.");
  EXPECT_TRUE(e.forced && e.auto_dep);

  // An existing entry keeps its flags; its old copy goes into the undo record.
  Settings s;
  ExtraMod existing;
  existing.slug = "creativecore";
  existing.name = "CreativeCore";
  // Set to the opposite of what a new entry gets, so the check below can tell a kept flag from a
  // freshly written one.
  existing.forced = false;
  s.extra_mods = {existing};
  auto again = block_on(mod_deps::resolve_missing_libraries(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), {dep}, planned, curated_26_1(), s));
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->undo.added.empty());
  // The record holds the complete old entry, since undoing has to bring back its former pins and
  // range and not just delete something.
  ASSERT_EQ(again->undo.replaced, std::vector<ExtraMod>{existing});
  EXPECT_FALSE(again->settings.extra_mods[0].forced);
  EXPECT_EQ(again->settings.extra_mods[0].pins.at("26.1").version_number, "2.6");

  // The curated file already is the fitting build: no change.
  std::vector<drops::ModPin> same = planned;
  // Index 1 is the creativecore pin. Its version number still reads 2.0, so it is the equal hash
  // that shows the chosen build is the same file.
  same[1].sha512 = fake.file_of("creativecore", "2.6").sha512.value();
  EXPECT_FALSE(block_on(mod_deps::resolve_missing_libraries(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), {dep}, same, curated_26_1(), Settings{})).has_value());
}

// Takes a resolution through its full round: saved to the file, undone in memory, then undone in
// the file.
TEST_F(MissingLibraries, UndoneResolutionLeavesSettingsFileToo) {
  Settings handed;
  ExtraMod players;
  players.slug = "players-mod";
  players.name = "Player's";
  ExtraMod over;
  over.slug = "override";
  over.name = "Override";
  handed.extra_mods = {players, over};
  handed.optional_mods = {{"players-mod", true}};
  ASSERT_TRUE(settings::save(handed).ok());

  // What a resolution gave: one new library, one replaced override.
  Settings resolved = handed;
  ExtraMod lib;
  lib.slug = "new-lib";
  lib.name = "New Lib";
  lib.auto_dep = lib.forced = true;
  resolved.extra_mods.push_back(lib);
  // The player's own mod is changed too, by a link to the new library. Undoing has to clear this
  // link as well, or it would point to an entry that is gone.
  resolved.extra_mods[0].requires_ = {"new-lib"};
  resolved.extra_mods[1].version_range = ">=3";
  resolved.optional_mods["new-lib"] = true;
  // Lists the added slugs first, then the replaced entries. "over" was never changed itself, so it
  // still holds the state without the ">=3" range.
  mod_deps::ResolutionUndo undo{{"new-lib"}, {over}};
  ASSERT_TRUE(mod_deps::save_resolution(fakes::test_state(), handed, resolved).ok());
  ASSERT_EQ(settings::load().extra_mods.size(), 3u);

  // The scan still fails: undo and save.
  Settings undone = resolved;
  mod_deps::undo_resolution(undone, undo);
  // Full equality, so the order of the entries, the links and the switches must all be back as
  // they were.
  EXPECT_EQ(undone, handed);
  // The base is the resolved state, because that is what the file holds now. Going from there to
  // the undone state, the library shows up as a removal.
  ASSERT_TRUE(mod_deps::save_undone_resolution(fakes::test_state(), resolved, undone).ok());
  Settings stored = settings::load();
  EXPECT_EQ(stored.extra_mods, handed.extra_mods);
  EXPECT_FALSE(stored.optional_mods.count("new-lib"));

  // Merging against the handed-over settings instead would have kept the library in the file.
  Settings kept = mod_deps::apply_resolution_to_settings(resolved, handed, undone);
  // "handed" and "undone" are equal, so a merge between them finds no difference and leaves all
  // three entries in place.
  EXPECT_EQ(kept.extra_mods.size(), 3u);
}

}  // namespace
