// What touches the instances folder: the jar deletion of mod removal, the dependency state of a
// mods folder and the readiness check, in a private data folder.
#include <gtest/gtest.h>

#include "fixtures/mods/mod_jars.hpp"
#include "mod_deps/deps_state.hpp"
#include "mod_deps/managed_mods.hpp"
#include "mod_commands/readiness.hpp"
#include "mod_deps/removal.hpp"
#include "modrinth/mod_plan.hpp"
#include "paths/paths.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;

namespace {

// Runs the mod folder code against real files: deleting jars across instances, telling through a
// fingerprint file whether a folder has changed, and deciding whether an installed drop can be
// used as it stands. The helpers build paths and plant files; the tests then call the production
// functions and look at the disk or the returned value. The tests share one instances folder, so
// those that write there first clear the part they rely on. The readiness test leans on the
// fingerprint rules: a changed folder is not ready until its state file is written again.
fs::path mods_of(const std::string& instance) { return paths::instances_dir() / instance / "mods"; }
void put(const fs::path& p, const std::string& bytes = "jar") { fixtures::write_bytes(p, bytes); }
// symlink_status looks at the entry itself, so a link whose target is gone still counts as
// present.
bool present(const fs::path& p) { return fs::exists(fs::symlink_status(p)); }

// Returns a reference reached through a temporary result, so it relies on the catalogue living on
// after that temporary is gone.
const drops::ModCatalogue& builtin() { return **drops::parse_catalogue(); }

// Reads the file name from the catalogue at run time, so the removal test keeps working when the
// pin moves to another release. An unknown slug gives "?", which the caller asserts against.
std::string pinned_26_2(const std::string& slug) {
  for (const auto& p : builtin().drops.at("26.2"))
    if (p.slug == slug) return p.filename;
  return "?";
}

}  // namespace

TEST(ModRemoval, CatalogueLookups) {
  // The lookup gathers every match in the catalogue instead of stopping at the first, and it
  // compares slugs with case kept, so "Sodium" finds nothing.
  EXPECT_EQ(mod_deps::find_catalogue_pins(builtin(), "sodium").size(), 4u);
  EXPECT_TRUE(mod_deps::find_catalogue_pins(builtin(), "Sodium").empty());
  auto names = mod_deps::pins_requiring(builtin(), "creativecore", {});
  // The answer holds display names, not slugs, and one entry per requiring pin: a mod that needs
  // the dependency in three places is named three times.
  EXPECT_EQ(names, (std::vector<std::string>(3, "ItemPhysic Lite")));
  // The last argument lists removed slugs. An optional mod in it no longer counts as a dependant,
  // which empties the answer here.
  EXPECT_TRUE(mod_deps::pins_requiring(builtin(), "creativecore", {"itemphysic-lite"}).empty());
  // A required entry names its dependency whatever the removed list holds.
  auto c = drops::parse_catalogue_text(
      R"({"schema":2,"drops":{"x":[{"slug":"core","name":"Core","kind":"required","requires":["lib"],)"
      R"("channel":"release","version_number":"1","filename":"c.jar","url":"u","sha512":"s","size":1}]}})");
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(mod_deps::pins_requiring(*c, "lib", {"core"}), std::vector<std::string>{"Core"});
}

// Only what is the launcher's in each instance goes: the names its managed-mods file records and
// the file names of its drop's catalogue entries. The player's jar of the same name elsewhere stays.
TEST(ModRemoval, DeletesOnlyTheLaunchersJars) {
  fs::remove_all(paths::instances_dir());
  mod_deps::delete_jars_in_all_instances({"added-1.0.jar"});  // no instances folder: nothing to do

  const std::string curated = pinned_26_2("lithium");
  ASSERT_NE(curated, "?");
  // Three jars that belong to the launcher for different reasons: one recorded as managed, one
  // recorded as stale, one known by its catalogue file name.
  put(mods_of("26.2") / "added-1.0.jar");
  put(mods_of("26.2") / "leftover.jar");
  put(mods_of("26.2") / curated);
  mod_deps::ManagedMods record;
  record.managed = {{"added-mod", "added-1.0.jar"}};
  record.stale = {"leftover.jar"};
  ASSERT_TRUE(mod_deps::save_managed_mods(mods_of("26.2"), record).ok());
  put(mods_of("my-pack") / "added-1.0.jar");  // the player's own copy, unrecorded
  // "my-pack" is no drop, so it has no catalogue entries and even a curated file name is the
  // player's there.
  put(mods_of("my-pack") / curated);
  // A plain file among the instance folders must not stop the walk.
  put(paths::instances_dir() / "a-file", "not a folder");

  // The names with path parts, "." and ".." must not be joined to the folder and deleted; ".."
  // would point at the instance itself. The last check below confirms that the mods folder
  // survives.
  mod_deps::delete_jars_in_all_instances({"added-1.0.jar", "leftover.jar", curated, "../escape.jar", "a/b.jar",
                                          "a\\b.jar", ".", ".."});
  EXPECT_FALSE(present(mods_of("26.2") / "added-1.0.jar"));
  EXPECT_FALSE(present(mods_of("26.2") / "leftover.jar"));
  EXPECT_FALSE(present(mods_of("26.2") / curated));
  EXPECT_TRUE(present(mods_of("my-pack") / "added-1.0.jar"));
  EXPECT_TRUE(present(mods_of("my-pack") / curated));
  EXPECT_TRUE(present(mods_of("26.2")));
}

// The fingerprint is the SHA-1 of "name:size" entries sorted by name and joined by line breaks,
// with none at the end. Here b.jar (10 bytes) is written before a.jar (5 bytes), yet the hashed
// text is "a.jar:5\nb.jar:10".
TEST(DepsState, Fingerprint) {
  const fs::path folder = mods_of("fingerprint");
  fs::remove_all(folder);
  // A missing folder hashes as the empty text instead of failing.
  EXPECT_EQ(mod_deps::mods_fingerprint(folder), util::sha1_hex(""));
  put(folder / "b.jar", std::string(10, 'b'));
  put(folder / "a.jar", std::string(5, 'a'));
  const std::string two = util::sha1_hex("a.jar:5\nb.jar:10");
  EXPECT_EQ(mod_deps::mods_fingerprint(folder), two);
  // None of these four count: the name must end in lower-case ".jar" with something before it.
  put(folder / ".jar", "x");
  put(folder / "notes.txt", "x");
  put(folder / "LOUD.JAR", "x");
  put(folder / "off.jar.disabled", "x");
  EXPECT_EQ(mod_deps::mods_fingerprint(folder), two);
  // A folder with a jar's name does count. Its size is read with lstat because it differs between
  // file systems.
  fs::create_directories(folder / "dir.jar");
  struct stat st {};
  ::lstat((folder / "dir.jar").c_str(), &st);
  EXPECT_EQ(mod_deps::mods_fingerprint(folder),
            util::sha1_hex("a.jar:5\nb.jar:10\ndir.jar:" + std::to_string(st.st_size)));
}

TEST(DepsState, FileAndMatching) {
  const fs::path folder = mods_of("state");
  fs::remove_all(folder);
  put(folder / "a.jar", "aaaa");
  EXPECT_FALSE(mod_deps::deps_state_matches(folder));
  mod_deps::write_deps_state(folder);
  // Compares the file byte for byte, so the two-space indent and the absence of a final line break
  // are part of the expectation.
  EXPECT_EQ(*util::read_file(folder / ".ostrel-deps.json"),
            "{\n  \"schema\": 2,\n  \"fingerprint\": \"" + mod_deps::mods_fingerprint(folder) + "\"\n}");
  EXPECT_TRUE(mod_deps::deps_state_matches(folder));
  put(folder / "a.jar", "bbbb");  // same size: still matches
  EXPECT_TRUE(mod_deps::deps_state_matches(folder));
  // Each change alters a name or a size, the two things that are hashed. Renaming turns "a.jar:4"
  // into "c.jar:4"; the rewrite turns it into "a.jar:6".
  struct Change {
    const char* what;
    void (*apply)(const fs::path&);
  } changes[] = {
      {"renamed", [](const fs::path& f) { fs::rename(f / "a.jar", f / "c.jar"); }},
      {"other size", [](const fs::path& f) { put(f / "a.jar", "longer"); }},
      {"added", [](const fs::path& f) { put(f / "n.jar"); }},
      {"deleted", [](const fs::path& f) { fs::remove(f / "a.jar"); }},
  };
  for (const auto& c : changes) {
    // Starts again from a matching state, so that a mismatch can come from this one change alone.
    fs::remove_all(folder);
    put(folder / "a.jar", "aaaa");
    mod_deps::write_deps_state(folder);
    c.apply(folder);
    EXPECT_FALSE(mod_deps::deps_state_matches(folder)) << c.what;
  }
  fs::remove_all(folder);
  put(folder / "a.jar", "aaaa");
  const std::string fp = mod_deps::mods_fingerprint(folder);
  // The fingerprint is right in all rows but the empty one, so the outcome rests on the form:
  // schema must be the number 2 and appear once, with nothing after the object. Key order and
  // extra keys do not matter.
  struct File {
    std::string text;
    bool matches;
  } files[] = {
      {R"({"schema":1,"fingerprint":")" + fp + "\"}", false},
      {R"({"fingerprint":")" + fp + "\"}", false},
      {R"({"fingerprint":")" + fp + R"(","note":[1],"schema":2})", true},
      {R"({"schema":2,"fingerprint":""})", false},
      {R"({"schema":2,"schema":2,"fingerprint":")" + fp + "\"}", false},
      {R"({"schema":"2","fingerprint":")" + fp + "\"}", false},
      {R"({"schema":2,"fingerprint":")" + fp + "\"} x", false},
  };
  for (const auto& f : files) {
    put(folder / ".ostrel-deps.json", f.text);
    EXPECT_EQ(mod_deps::deps_state_matches(folder), f.matches) << f.text;
  }
}

TEST(Readiness, InstalledDropAsItStands) {
  auto generated = fixtures::generate_test_catalogue(paths::data_dir().parent_path() / "generated");
  auto parsed = drops::parse_catalogue_text(generated.text);
  ASSERT_TRUE(parsed.ok());
  const drops::ModCatalogue& catalogue = *parsed;
  const fs::path mods = mods_of("26.1");
  fs::remove_all(mods);
  settings::Settings s;
  // Planned on an empty folder with default settings; the selection then serves as the record of
  // what was installed, so plan and record agree until a case below changes one of them.
  auto plan = modrinth::plan_drop_mods(catalogue, "26.1", mods, s);
  ASSERT_TRUE(plan.ok());
  mod_commands::SetupRecordView record;
  record.last_setup_unix = 1'000'000;
  record.installed_mods = plan->selection;
  const fs::path lib = paths::data_dir() / "libraries" / "x.jar";
  put(lib);
  record.classpath = {lib.string()};
  // The contents are placeholders, not the generated jars, and ready is still expected: the check
  // does not go by the jars' bytes.
  for (const auto& p : plan->selection) put(mods / p.filename, "jar of " + p.slug);
  // Has to follow the jars, since the state describes the folder as it is at this moment.
  mod_deps::write_deps_state(mods);
  const std::int64_t day = 86400;

  // An age of seven days, 1,604,800 - 1,000,000 = 604,800 seconds, is still fresh; eight days is
  // not. A missing clock, or one that reads earlier than the setup, does not make the record
  // stale.
  EXPECT_TRUE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, 1'000'000 + 7 * day));
  EXPECT_TRUE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, 999'000));   // set up "in the future"
  EXPECT_TRUE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, std::nullopt));
  EXPECT_TRUE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, -5));        // clock before 1970
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, 1'000'000 + 8 * day));
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.9", s, record, 1'000'000));

  settings::Settings switched = s;
  switched.optional_mods["journeymap"] = true;  // the plan now differs from what was installed
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.1", switched, record, 1'000'000));

  // The jar files stay in place, so a differing version number in the record is enough for a
  // refusal.
  auto other_version = record;
  other_version.installed_mods[1].version_number = "0.0.1";
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.1", s, other_version, 1'000'000));

  auto missing_lib = record;
  missing_lib.classpath.push_back((paths::data_dir() / "libraries" / "gone.jar").string());
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.1", s, missing_lib, 1'000'000));

  put(mods / "player-extra.jar");  // the folder changed since its last clean scan
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, 1'000'000));
  // Writing the state again accepts the folder with the extra jar in it: a jar outside the plan
  // does not block readiness by itself.
  mod_deps::write_deps_state(mods);
  EXPECT_TRUE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, 1'000'000));
  fs::remove(mods / plan->selection[0].filename);  // a planned jar was deleted
  // Brings the fingerprint up to date, so the refusal below comes from the missing jar and not
  // from a changed folder.
  mod_deps::write_deps_state(mods);
  EXPECT_FALSE(mod_commands::setup_is_ready(catalogue, "26.1", s, record, 1'000'000));
}
