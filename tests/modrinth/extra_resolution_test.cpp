// The resolution of the player's added mods against the fake service: shared libraries, the
// request bound, the deadline, and libraries other drops still need.
#include <gtest/gtest.h>

#include "drop_ids.hpp"
#include "test_state.hpp"

#include <algorithm>
#include <thread>

#include "drops/catalogue.hpp"
#include "modrinth/extra_resolution.hpp"
#include "modrinth/search_cache.hpp"
#include "support/wait.hpp"
#include "test_env.hpp"
#include "util/fs.hpp"

namespace {

using namespace modrinth;

// The drop's catalogue entries, as the mod plan hands them to the refresh.
std::vector<drops::ModPin> builtin_pins(const std::string& drop) {
  // A failed catalogue lookup gives an empty list and not a test failure, so a mistyped drop would
  // pass unnoticed here.
  auto pins = drops::pins_for_version(drop);
  return pins.ok() ? *pins : std::vector<drops::ModPin>{};
}
namespace mr = fakes::modrinth;
using fakes::block_on;
using settings::ExtraMod;
using settings::ExtraPin;
using settings::Settings;

// A pin that differs from each build the fake offers, in address, hash and version number. A test
// can therefore tell a refreshed entry from one left alone: version "0" means the resolution did
// not touch it.
ExtraPin old_pin(const std::string& slug) {
  ExtraPin p;
  p.url = "https://cdn.modrinth.com/data/old/versions/old/" + slug + "-0.jar";
  p.filename = slug + "-0.jar";
  p.sha512 = modrinth_test::sha('0');
  p.version_number = "0";
  p.channel = "release";
  p.size = 1;
  return p;
}

// An entry with the outdated pin for each listed drop and no requirements recorded, as if nothing
// had been resolved for it so far.
ExtraMod added(const std::string& slug, std::vector<std::string> drops) {
  ExtraMod m;
  m.slug = slug;
  m.name = "Name of " + slug;
  for (const std::string& d : drops) m.pins[d] = old_pin(slug);
  return m;
}

// Gives nullptr for an unknown slug, which some tests expect; the pointer ends with the settings
// object or the next change to its list.
const ExtraMod* find(const Settings& s, const std::string& slug) {
  for (const ExtraMod& m : s.extra_mods)
    if (m.slug == slug) return &m;
  return nullptr;
}

// rfind with start position 0 can match only at the very beginning, so this is a plain starts-with
// test that does not search the rest of the text.
std::size_t count_prefix(const std::vector<std::string>& log, const std::string& prefix) {
  return std::count_if(log.begin(), log.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

// The server is shared between tests; the reset drops scripted answers and logs, and the cleared
// data folder makes sure no settings file is left over.
class ExtraResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    server.reset();
    modrinth_test::clear_data();
  }
  fakes::Server& server = modrinth_test::env();
  std::shared_ptr<http::Client> client = http::build_client();
};

TEST_F(ExtraResolution, NothingAddedSendsNothing) {
  mr::FakeModrinth fake(server);
  Settings s;
  EXPECT_FALSE(block_on(resolve_extra_mods(client, fakes::drop("26.1"), &s)));
  // Both calls return false, which stands for "settings unchanged", so a caller knows there is
  // nothing to save.
  EXPECT_FALSE(block_on(refresh_extra_mods(fakes::test_state(), client, fakes::drop("26.1"), builtin_pins("26.1"), &s)));
  EXPECT_TRUE(fake.api_log().empty());
}

// Two mods need the same library, which neither the settings nor the mods' entries mention yet. It
// has to be added once, with both as requirers, and then survive a merge into a file that changed
// in the meantime.
TEST_F(ExtraResolution, TwoModsShareOneNewLibrary) {
  mr::FakeModrinth fake(server);
  std::string lib_id = mr::project_id_for("shared-lib");
  fake.add(mr::project("shared-lib", "Shared Lib").with(mr::release("3.0", "26.1")));
  fake.add(mr::project("alpha", "Alpha").with(mr::release("1.0", "26.1").requires_project(lib_id)));
  fake.add(mr::project("beta", "Beta").with(mr::release("2.0", "26.1").requires_project(lib_id)));

  Settings s;
  s.extra_mods = {added("alpha", {"26.1"}), added("beta", {"26.1"})};
  s.optional_mods = {{"alpha", true}, {"beta", true}};
  // The state before the resolution is kept because saving needs both ends: only what differs
  // between this copy and the result is carried over to the file.
  Settings before = s;
  ASSERT_TRUE(block_on(resolve_extra_mods(client, fakes::drop("26.1"), &s)));

  ASSERT_EQ(s.extra_mods.size(), 3u);
  const ExtraMod* lib = find(s, "shared-lib");
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(lib->auto_dep);
  EXPECT_FALSE(lib->forced);
  EXPECT_EQ(lib->name, "Shared Lib");
  EXPECT_EQ(lib->page, "https://modrinth.com/mod/shared-lib");
  // Sorted first, since the test does not depend on which of the two mods is recorded first.
  std::vector<std::string> by = lib->required_by;
  std::sort(by.begin(), by.end());
  EXPECT_EQ(by, (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(lib->pins.at("26.1").sha512, fake.file_of("shared-lib", "3.0").sha512);
  EXPECT_TRUE(s.optional_mods.at("shared-lib"));
  EXPECT_EQ(find(s, "alpha")->requires_, std::vector<std::string>{"shared-lib"});
  EXPECT_EQ(find(s, "beta")->requires_, std::vector<std::string>{"shared-lib"});
  EXPECT_EQ(find(s, "alpha")->pins.at("26.1").version_number, "1.0");
  // One versions request for the library although two mods need it; one projects request.
  auto log = fake.api_log();
  EXPECT_EQ(count_prefix(log, "/v2/project/shared-lib/version"), 1u);
  EXPECT_EQ(count_prefix(log, "/v2/projects?"), 1u);

  // Saved through the merge: a mod the player added meanwhile survives.
  Settings meanwhile = before;
  // Stands for a change made while the resolution was running. Writing the resolved settings as
  // they are would drop this mod, because the resolution never saw it.
  meanwhile.extra_mods.push_back(added("players-own", {"26.2"}));
  ASSERT_TRUE(settings::save(meanwhile).ok());
  ASSERT_TRUE(mod_deps::save_resolution(fakes::test_state(), before, s).ok());
  Settings stored = settings::load();
  std::vector<std::string> slugs;
  for (const ExtraMod& m : stored.extra_mods) slugs.push_back(m.slug);
  // The file's own entries keep their order and the new library goes to the end, after the mod the
  // player added.
  EXPECT_EQ(slugs, (std::vector<std::string>{"alpha", "beta", "players-own", "shared-lib"}));
}

// Checks the limit from both sides: at most four at a time, and at least two, so a run that sends
// requests one after another fails as well.
TEST_F(ExtraResolution, NeverMoreThanFourVersionRequestsInFlight) {
  mr::FakeModrinth fake(server);
  fake.hold_versions_until(2);  // two in flight together by arrangement, so the bound is what is seen
  Settings s;
  for (int i = 0; i < 7; ++i) {
    std::string slug = "mod-" + std::to_string(i);
    fake.add(mr::project(slug, "Mod " + std::to_string(i)).with(mr::release("1", "26.1")));
    s.extra_mods.push_back(added(slug, {"26.1"}));
  }
  ASSERT_TRUE(block_on(resolve_extra_mods(client, fakes::drop("26.1"), &s)));
  EXPECT_LE(server.max_in_flight(), 4);
  EXPECT_GE(server.max_in_flight(), 2);
  // The slash after "project" keeps "/v2/projects?" requests out of the count, which leaves one
  // versions request for each of the seven mods.
  EXPECT_EQ(count_prefix(fake.api_log(), "/v2/project/"), 7u);
}

// When time runs out, the refresh gives up as a whole. The new build of "quick" is not applied
// either, although nothing held up its answer.
TEST_F(ExtraResolution, StalledServiceEndsAtTheDeadlineWithSettingsUntouched) {
  mr::FakeModrinth fake(server);
  fake.add(mr::project("slow", "Slow").with(mr::release("1", "26.1")));
  fake.add(mr::project("quick", "Quick").with(mr::release("1", "26.1")));
  Settings s;
  s.extra_mods = {added("slow", {"26.1"}), added("quick", {"26.1"})};
  ASSERT_TRUE(settings::save(s).ok());
  auto file_before = util::read_file(settings::settings_path());
  ASSERT_TRUE(file_before.ok());

  // The stall outlasts the deadline: it ends when the test releases it.
  fake.stall_versions("slow", support::kEventCeiling);
  // The refresh gets a copy, so the original remains for the comparison.
  Settings working = s;
  EXPECT_FALSE(block_on(refresh_extra_mods(fakes::test_state(), client, fakes::drop("26.1"), builtin_pins("26.1"), &working)));
  EXPECT_EQ(working, s);
  auto file_after = util::read_file(settings::settings_path());
  ASSERT_TRUE(file_after.ok());
  EXPECT_EQ(*file_after, *file_before);
  // Let the abandoned run see its answer and stop, so no work outlives the test.
  fake.release_stalls();
  EXPECT_TRUE(support::wait_until([] { return extra_runs_in_progress(fakes::test_state()) == 0; }))
      << "the abandoned run's end";
  // Checked a second time because the run has now received its answer. A late result must not be
  // written after the caller was told that nothing changed.
  EXPECT_EQ(*util::read_file(settings::settings_path()), *file_before);
}

// The same update is resolved twice: once with a pin for another drop that still needs the
// library, and once without it.
TEST_F(ExtraResolution, LibraryAnotherDropStillNeedsIsKept) {
  mr::FakeModrinth fake(server);
  // On 26.2 the mod's new build no longer needs the library; its 26.1 build (pinned) did.
  fake.add(mr::project("needs-lib", "Needs Lib").with(mr::release("2.0", "26.2")));
  fake.add(mr::project("old-lib", "Old Lib").with(mr::release("1.0", "26.2")));
  const std::string lib_pin_url = fake.file_of("old-lib", "1.0").url.value();

  // Builds a mod and its automatically added library, linked in both directions and pinned for the
  // given drops.
  auto make = [&](std::vector<std::string> drops) {
    Settings s;
    ExtraMod m = added("needs-lib", drops);
    m.requires_ = {"old-lib"};
    ExtraMod l = added("old-lib", drops);
    l.auto_dep = true;
    l.required_by = {"needs-lib"};
    // Binds by reference so that the pins in the entry itself change. The drop name is only
    // unpacked along the way, and the cast to void keeps the compiler from warning about it.
    for (auto& [drop, pin] : l.pins) {
      (void)drop;
      pin.url = lib_pin_url;  // the library's pin is current: only the mod changes
    }
    s.extra_mods = {m, l};
    s.optional_mods = {{"needs-lib", true}, {"old-lib", true}};
    return s;
  };

  Settings both = make({"26.1", "26.2"});
  ASSERT_TRUE(block_on(resolve_extra_mods(client, fakes::drop("26.2"), &both)));
  ASSERT_NE(find(both, "old-lib"), nullptr);
  // The links are kept per entry and not per drop, so they have to cover the needs of all pinned
  // drops. 26.2 no longer needs the library, but the 26.1 pin was left as it is and still does.
  EXPECT_EQ(find(both, "old-lib")->required_by, std::vector<std::string>{"needs-lib"});
  EXPECT_EQ(find(both, "needs-lib")->requires_, std::vector<std::string>{"old-lib"});
  EXPECT_EQ(find(both, "needs-lib")->pins.at("26.2").version_number, "2.0");

  // Pinned for this drop alone: the library is orphaned and leaves with its switch.
  Settings one = make({"26.2"});
  ASSERT_TRUE(block_on(resolve_extra_mods(client, fakes::drop("26.2"), &one)));
  EXPECT_EQ(find(one, "old-lib"), nullptr);
  // A switch left behind would belong to no entry, so it has to go together with the library.
  EXPECT_FALSE(one.optional_mods.count("old-lib"));
  EXPECT_TRUE(find(one, "needs-lib")->requires_.empty());
}

// Shows two levels of failure: a mod whose own lookup fails keeps its old pin while others move
// on, but a failed projects request stops the whole resolution.
TEST_F(ExtraResolution, FailuresHoldBackOnlyWhatTheyConcern) {
  mr::FakeModrinth fake(server);
  std::string nobuild_id = mr::project_id_for("no-build-lib");
  // The library has a build for 26.2 only. On 26.1, "held" would start without something it needs,
  // so its update from "0" to "5" is not taken.
  fake.add(mr::project("no-build-lib", "No Build Lib").with(mr::release("1", "26.2")));
  fake.add(mr::project("held", "Held").with(mr::release("5", "26.1").requires_project(nobuild_id)));
  fake.add(mr::project("fine", "Fine").with(mr::release("5", "26.1")));
  fake.add(mr::project("gone", "Gone"));  // no versions at all for the drop
  Settings s;
  s.extra_mods = {added("held", {"26.1"}), added("fine", {"26.1"}), added("gone", {"26.1"})};
  fake.script_versions("missing", {404});
  // Still true, because "fine" was updated; the result does not promise that each mod was.
  ASSERT_TRUE(block_on(resolve_extra_mods(client, fakes::drop("26.1"), &s)));
  EXPECT_EQ(find(s, "held")->pins.at("26.1"), old_pin("held"));
  EXPECT_EQ(find(s, "fine")->pins.at("26.1").version_number, "5");
  EXPECT_EQ(find(s, "gone")->pins.at("26.1"), old_pin("gone"));
  EXPECT_EQ(find(s, "no-build-lib"), nullptr);

  // The projects request failing: nothing changes at all.
  Settings t;
  t.extra_mods = {added("held", {"26.1"}), added("fine", {"26.1"})};
  Settings t_before = t;
  // Three failures in a row, so a repeated attempt or two would fail as well.
  fake.script_projects({500, 500, 500});
  EXPECT_FALSE(block_on(resolve_extra_mods(client, fakes::drop("26.1"), &t)));
  // Compares the whole settings, so even "fine", which has no requirements, stays at version "0"
  // this time.
  EXPECT_EQ(t, t_before);
}

}  // namespace
