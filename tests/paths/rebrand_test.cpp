/*
 * Exercises the rename of a former installation's folders, files, links and key bindings on a
 * scratch tree under the temporary directory. The fixture points XDG_DATA_HOME at its own roaming
 * folder, and run_moves() chains the steps: the data folder moves first, then the webview folders,
 * then the data folder is planned and its contents are migrated. Tests lay out a former state with
 * put(), call the whole chain or a single step, and read the result back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "paths/paths.hpp"
#include "paths/rebrand.hpp"

namespace fs = std::filesystem;
namespace rebrand = paths::rebrand;

namespace {

// Creates missing parent folders and replaces earlier content. The temporary stream is closed at
// the end of its statement, so the bytes are written before the function returns. A failed write
// is not reported here.
void put(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// A missing file reads as an empty string, so a comparison with non-empty text also proves that
// the file exists.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every entry under `root`: "d" for a folder, "f:" + content for a file, "l:" + target for a link.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  // The iterator does not descend into linked folders by default, so the content behind a link is
  // not listed through it.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), root).string();
    // The link test has to come first: is_directory() follows links, so a link to a folder would
    // be recorded as "d" and lose its target.
    if (it->is_symlink()) out[rel] = "l:" + fs::read_symlink(it->path()).string();
    else if (it->is_directory()) out[rel] = "d";
    else out[rel] = "f:" + read(it->path());
  }
  return out;
}

struct Rebrand : ::testing::Test {
  fs::path root, roaming;
  // Stays empty when the variable was not set, which TearDown() reads as a reason to unset it
  // again. A variable set to an empty value is treated the same way.
  std::string saved_xdg;
  void SetUp() override {
    root = fs::temp_directory_path() / ("ostrel-rebrand-" + std::to_string(::getpid()));
    fs::remove_all(root);
    roaming = root / "roaming";
    fs::create_directories(roaming);
    if (const char* x = std::getenv("XDG_DATA_HOME")) saved_xdg = x;
    // migrate_webview_dirs() takes no folder argument, so this variable is what leads it to the
    // scratch tree.
    setenv("XDG_DATA_HOME", roaming.c_str(), 1);
  }
  void TearDown() override {
    if (saved_xdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    fs::remove_all(root);
  }
  // The start-up order, with the data folder planned afresh instead of fixed for the process.
  void run_moves() {
    // The move must precede plan_data_dir(): while only "brunde" exists the plan answers "brunde",
    // and once it has been moved the plan answers "ostrel".
    rebrand::move_former_data_dir(roaming);
    rebrand::migrate_webview_dirs();
    fs::path data = rebrand::plan_data_dir(roaming);
    std::optional<fs::path> former;
    // A former folder is passed on only when it differs from the data folder in use. If the plan
    // still answers "brunde", there is no second folder for links to be redirected from.
    if (!rebrand::same_path(data, roaming / "brunde")) former = roaming / "brunde";
    rebrand::migrate_rebrand_files(data, former);
  }
};

}  // namespace

TEST_F(Rebrand, FormerInstallationIsBroughtOverOnceAndTheSecondRunChangesNothing) {
  const fs::path old_data = roaming / "brunde";
  const fs::path inst = old_data / "instances" / "26.1";
  // The last line holds the former prefix twice, so a rewrite that stopped after the first match
  // in a line would fail.
  const std::string options = "key_key.brunde.emote:key.keyboard.b\nfov:90\nkey_key.brunde.key_key.brunde.x:y\n";
  put(old_data / "settings.json", "{\"memory_mib\":4096}");
  put(inst / "brunde-instance.json", "{\"drop\":\"26.1\"}");
  for (const char* f : {"brunde-aot.aot", "brunde-aot.aotconf", "brunde-aot.fingerprint", "brunde-aot.pending.json"})
    put(inst / f, "cache");
  put(inst / "mods" / ".brunde-managed.json", "managed");
  put(inst / "mods" / ".brunde-deps.json", "deps");
  put(inst / "mods" / "brunde-mod.jar", "jar");
  put(inst / "mods" / "brunde-mod.jar.new", "jar");
  put(inst / "mods" / ".brunde-mod.sha1", "sha");
  put(inst / "mods" / "sodium.jar", "sodium");
  put(inst / "options.txt", options);
  // "cosmetics.json" is in both config folders with different content, while "features.json" is
  // only in the former one. This covers a clash and a plain move in the same merge.
  put(inst / "config" / "ostrel" / "cosmetics.json", "current");
  put(inst / "config" / "brunde" / "cosmetics.json", "former");
  put(inst / "config" / "brunde" / "features.json", "features");
  put(old_data / "player" / "saves" / "brunde-bench" / "level.dat", "bench");
  put(old_data / "player" / "saves" / "brunde-gauntlet" / "level.dat", "gauntlet");
  fs::create_directories(old_data / "player" / "screenshots");
  fs::create_directories(root / "outside" / "shaders");
  // Links of the game folder: into the former folder (absolute), into the former folder with no
  // counterpart, outside, and relative (which keeps working after the folder is renamed).
  fs::create_directory_symlink(old_data / "player" / "saves", inst / "saves");
  // The player folder gets no "resourcepacks", so after the move this link has no counterpart to
  // point at and is expected to disappear.
  fs::create_directory_symlink(old_data / "player" / "resourcepacks", inst / "resourcepacks");
  fs::create_directory_symlink(root / "outside" / "shaders", inst / "shaderpacks");
  // From instances/26.1 the two steps up lead to the data folder itself, whatever it is called.
  fs::create_directory_symlink("../../player/screenshots", inst / "screenshots");
  // A per-account game folder with its own saves, options and a config folder to rename.
  const fs::path acct = inst / "accounts" / "0123abcd";
  put(acct / "saves" / "brunde-bench" / "level.dat", "own bench");
  put(acct / "options.txt", "key_key.brunde.zoom:key.keyboard.c\n");
  put(acct / "config" / "brunde" / "hud.json", "hud");
  // An instance folder that is itself a link is not visited.
  put(root / "linked-target" / "brunde-instance.json", "linked");
  fs::create_directory_symlink(root / "linked-target", old_data / "instances" / "linked");
  // The shell's own folder under the former identifier.
  put(roaming / std::string(paths::former_app_identifier) / "localstorage", "page data");

  run_moves();

  const fs::path data = roaming / "ostrel";
  const fs::path now = data / "instances" / "26.1";
  EXPECT_FALSE(fs::exists(fs::symlink_status(old_data)));
  EXPECT_EQ(read(data / "settings.json"), "{\"memory_mib\":4096}");
  EXPECT_EQ(read(roaming / std::string(paths::app_identifier) / "localstorage"), "page data");
  EXPECT_FALSE(fs::exists(roaming / std::string(paths::former_app_identifier)));

  EXPECT_EQ(read(now / "ostrel-instance.json"), "{\"drop\":\"26.1\"}");
  EXPECT_FALSE(fs::exists(now / "brunde-instance.json"));
  // The cache files are dropped rather than renamed, and so are the former mod jar, its ".new"
  // copy and its ".sha1" below; the two mods records are carried over under new names.
  for (const char* f : {"brunde-aot.aot", "brunde-aot.aotconf", "brunde-aot.fingerprint", "brunde-aot.pending.json"})
    EXPECT_FALSE(fs::exists(now / f)) << f;
  EXPECT_EQ(read(now / "mods" / ".ostrel-managed.json"), "managed");
  EXPECT_EQ(read(now / "mods" / ".ostrel-deps.json"), "deps");
  for (const char* f : {"brunde-mod.jar", "brunde-mod.jar.new", ".brunde-mod.sha1"})
    EXPECT_FALSE(fs::exists(now / "mods" / f)) << f;
  EXPECT_EQ(read(now / "mods" / "sodium.jar"), "sodium");

  std::string rewritten = read(now / "options.txt");
  EXPECT_EQ(rewritten, "key_key.ostrel.emote:key.keyboard.b\nfov:90\nkey_key.ostrel.key_key.ostrel.x:y\n");
  // "brunde" and "ostrel" both have six letters, so replacing one with the other keeps the file
  // length.
  EXPECT_EQ(rewritten.size(), options.size());
  EXPECT_FALSE(fs::exists(now / "options.txt.rebrand"));

  // Merge: what the current folder lacks moves over; the rest stays in the former folder.
  EXPECT_EQ(read(now / "config" / "ostrel" / "cosmetics.json"), "current");
  EXPECT_EQ(read(now / "config" / "ostrel" / "features.json"), "features");
  EXPECT_EQ(read(now / "config" / "brunde" / "cosmetics.json"), "former");

  EXPECT_EQ(fs::read_symlink(now / "saves"), data / "player" / "saves");
  // symlink_status() looks at the link itself. A plain exists() would also be false for a dangling
  // link left behind.
  EXPECT_FALSE(fs::exists(fs::symlink_status(now / "resourcepacks")));
  EXPECT_EQ(fs::read_symlink(now / "shaderpacks"), root / "outside" / "shaders");
  EXPECT_EQ(fs::read_symlink(now / "screenshots"), fs::path("../../player/screenshots"));
  // is_directory() follows the link, which proves that the unchanged relative target still
  // resolves in the renamed folder.
  EXPECT_TRUE(fs::is_directory(now / "screenshots"));

  const fs::path acct_now = now / "accounts" / "0123abcd";
  EXPECT_EQ(read(acct_now / "saves" / "ostrel-bench" / "level.dat"), "own bench");
  EXPECT_EQ(read(acct_now / "options.txt"), "key_key.ostrel.zoom:key.keyboard.c\n");
  EXPECT_EQ(read(acct_now / "config" / "ostrel" / "hud.json"), "hud");
  EXPECT_FALSE(fs::exists(acct_now / "config" / "brunde"));

  EXPECT_EQ(read(data / "player" / "saves" / "ostrel-bench" / "level.dat"), "bench");
  EXPECT_EQ(read(data / "player" / "saves" / "ostrel-gauntlet" / "level.dat"), "gauntlet");
  EXPECT_FALSE(fs::exists(data / "player" / "saves" / "brunde-bench"));

  EXPECT_EQ(read(root / "linked-target" / "brunde-instance.json"), "linked");
  EXPECT_FALSE(fs::exists(root / "linked-target" / "ostrel-instance.json"));

  // The second run starts from the migrated tree and must leave the listing equal, including the
  // clashing file that stays in the former config folder.
  auto after_first = snapshot(root);
  run_moves();
  EXPECT_EQ(snapshot(root), after_first);
}

// Anything under the current name wins, even a plain file; the former name is chosen only when it
// is a folder and the current name is free. With neither present the answer is still "ostrel",
// though it does not exist yet.
TEST_F(Rebrand, DataFolderPlan) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& roaming);
    const char* expected;
  } cases[] = {
      {"nothing there", [](const fs::path&) {}, "ostrel"},
      {"only the former folder", [](const fs::path& r) { fs::create_directories(r / "brunde"); }, "brunde"},
      {"the former name is a file", [](const fs::path& r) { put(r / "brunde", "x"); }, "ostrel"},
      {"both folders",
       [](const fs::path& r) {
         fs::create_directories(r / "brunde");
         fs::create_directories(r / "ostrel");
       },
       "ostrel"},
      {"the current name is a file beside the former folder",
       [](const fs::path& r) {
         fs::create_directories(r / "brunde");
         put(r / "ostrel", "x");
       },
       "ostrel"},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder named after it, so entries made for one case cannot affect the
    // next.
    fs::path r = root / c.name;
    fs::create_directories(r);
    c.make(r);
    EXPECT_EQ(rebrand::plan_data_dir(r), r / c.expected) << c.name;
  }
}

TEST_F(Rebrand, BothDataFoldersLeaveTheFormerInPlace) {
  put(roaming / "brunde" / "settings.json", "old");
  put(roaming / "ostrel" / "settings.json", "new");
  fs::create_directories(roaming / "ostrel" / "player" / "saves");
  fs::create_directories(roaming / "ostrel" / "instances" / "26.1");
  // The link leads into the former folder, which stays, yet it is expected to be redirected
  // because the current folder has its own player/saves.
  fs::create_directory_symlink(roaming / "brunde" / "player" / "saves", roaming / "ostrel" / "instances" / "26.1" / "saves");
  run_moves();
  EXPECT_EQ(read(roaming / "brunde" / "settings.json"), "old");
  EXPECT_EQ(read(roaming / "ostrel" / "settings.json"), "new");
  EXPECT_EQ(fs::read_symlink(roaming / "ostrel" / "instances" / "26.1" / "saves"),
            roaming / "ostrel" / "player" / "saves");
}

TEST_F(Rebrand, MoveIfAbsentNeverReplaces) {
  put(root / "a" / "old", "old");
  put(root / "a" / "new", "new");
  rebrand::move_if_absent(root / "a" / "old", root / "a" / "new");
  EXPECT_EQ(read(root / "a" / "old"), "old");
  EXPECT_EQ(read(root / "a" / "new"), "new");
  // A dangling link counts as present.
  put(root / "b" / "old", "old");
  // exists() follows links and would call this name free, so a move that relied on it could
  // replace the link.
  fs::create_symlink(root / "nowhere", root / "b" / "new");
  rebrand::move_if_absent(root / "b" / "old", root / "b" / "new");
  EXPECT_EQ(read(root / "b" / "old"), "old");
  // Missing old: nothing happens.
  rebrand::move_if_absent(root / "c" / "old", root / "c" / "new");
  EXPECT_FALSE(fs::exists(root / "c"));
}

TEST_F(Rebrand, OptionsWithoutFormerBindingsAreNotTouched) {
  put(root / "g" / "options.txt", "key_key.ostrel.emote:key.keyboard.b\n");
  struct stat before {}, after {};
  ASSERT_EQ(::stat((root / "g" / "options.txt").c_str(), &before), 0);
  rebrand::rewrite_key_bindings(root / "g");
  ASSERT_EQ(::stat((root / "g" / "options.txt").c_str(), &after), 0);
  // An equal inode number shows that the file was not swapped for a new copy, which comparing the
  // content alone could not tell.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_FALSE(fs::exists(root / "g" / "options.txt.rebrand"));
  // A file shorter than the binding prefix, and no file at all.
  put(root / "h" / "options.txt", "key");
  rebrand::rewrite_key_bindings(root / "h");
  EXPECT_EQ(read(root / "h" / "options.txt"), "key");
  rebrand::rewrite_key_bindings(root / "none");
  EXPECT_FALSE(fs::exists(root / "none"));
}

TEST_F(Rebrand, ConfigFolderBesideACurrentLinkStays) {
  fs::path g = root / "g";
  put(g / "config" / "brunde" / "a.json", "a");
  fs::create_directories(root / "real-config");
  // The current config folder is a link here, so nothing may be merged through it: the former file
  // stays and the link's target gains nothing.
  fs::create_directory_symlink(root / "real-config", g / "config" / "ostrel");
  rebrand::move_config_folder(g);
  EXPECT_EQ(read(g / "config" / "brunde" / "a.json"), "a");
  EXPECT_FALSE(fs::exists(root / "real-config" / "a.json"));
}
