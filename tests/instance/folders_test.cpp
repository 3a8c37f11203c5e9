/*
 * Tests how game folders are joined to shared ones by symbolic links, and how an account's game
 * folder is prepared for a drop. The SharedFolders and CopyTree tests work in a Folders sandbox of
 * their own, while most AccountFolders tests use the common instances folder and clear it before
 * and after. Typically a test lays out files and links, runs one operation, then reads the disk
 * back, since what must stay untouched matters as much as what is linked or moved.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/home.hpp"
#include "instance/account_dirs.hpp"
#include "instance/shared_folders.hpp"
#include "paths/paths.hpp"

namespace fs = std::filesystem;
using support::read;
using support::write;

namespace {

// A fresh game folder and shared folder for one test.
struct Folders {
  fs::path root, game, shared;
  explicit Folders(const std::string& name) {
    root = support::home() / name;
    // Clears whatever an interrupted earlier run left under the same name. The shared folder is
    // deliberately not created below, so linking has to make it.
    fs::remove_all(root);
    game = root / "game";
    shared = root / "player";
    fs::create_directories(game);
  }
  // Owner rights on the root are restored first, because a folder without them could not be
  // emptied. The error_code overloads keep a failed cleanup from throwing out of the destructor.
  ~Folders() {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
  }
};

// symlink_status looks at the link itself rather than its target, so a real folder at this place
// gives false.
bool is_link_to(const fs::path& link, const fs::path& target) {
  return fs::is_symlink(fs::symlink_status(link)) && instance::junction_points_to(link, target);
}

}  // namespace

TEST(SharedFolders, LinksAllFourAndIsStable) {
  Folders f("shared-fresh");
  // The second round finds the links made by the first and must report the same four names as
  // linked, with none failed.
  for (int run = 0; run < 2; ++run) {
    auto report = instance::link_shared_folders(f.game, f.shared, "26.1");
    EXPECT_EQ(report.linked, (std::vector<std::string>{"saves", "resourcepacks", "shaderpacks", "schematics"}));
    EXPECT_TRUE(report.failed.empty());
    for (auto name : instance::kSharedFolderNames) {
      EXPECT_TRUE(fs::is_directory(f.shared / std::string(name)));
      EXPECT_TRUE(is_link_to(f.game / std::string(name), f.shared / std::string(name)));
    }
  }
}

TEST(SharedFolders, WhatIsInTheWay) {
  Folders f("shared-in-the-way");
  fs::create_directories(f.root / "elsewhere");
  fs::create_directory_symlink(f.root / "elsewhere", f.game / "saves");          // foreign link
  write(f.game / "resourcepacks", "a file");                                      // file named like the folder
  // Nothing is ever created at "gone", so this link has no target.
  fs::create_directory_symlink(f.root / "gone", f.game / "shaderpacks");         // dangling link
  fs::create_directories(f.shared / "schematics");
  fs::create_directory_symlink(f.shared / "schematics", f.game / "schematics");  // already right
  auto report = instance::link_shared_folders(f.game, f.shared, "26.1");
  // A dangling link is replaced and a correct one counts as linked. A link to an existing foreign
  // folder and a plain file both fail, without stopping the names after them.
  EXPECT_EQ(report.linked, (std::vector<std::string>{"shaderpacks", "schematics"}));
  EXPECT_EQ(report.failed, (std::vector<std::string>{"saves", "resourcepacks"}));
  // The two failures must leave what was in the way exactly as it was.
  EXPECT_EQ(fs::read_symlink(f.game / "saves"), f.root / "elsewhere");
  EXPECT_EQ(read(f.game / "resourcepacks"), "a file");
  EXPECT_TRUE(is_link_to(f.game / "shaderpacks", f.shared / "shaderpacks"));
}

// Moves a real saves folder into a shared one where most names are taken. The shared entry keeps
// its name and the incoming one gets the drop's id as a suffix.
TEST(SharedFolders, RealFolderMovesInWithCollisionNames) {
  Folders f("shared-move");
  // Taken in the shared folder already.
  write(f.shared / "saves" / "New World" / "level.dat", "shared");
  write(f.shared / "saves" / "Pack.zip", "shared");
  write(f.shared / "saves" / ".hidden", "shared");
  write(f.shared / "saves" / "My.World" / "level.dat", "shared");
  write(f.shared / "saves" / "Twice" / "level.dat", "shared");
  write(f.shared / "saves" / "Twice (26.1)" / "level.dat", "shared");
  // The game folder's own.
  write(f.game / "saves" / "New World" / "level.dat", "mine");
  write(f.game / "saves" / "Pack.zip", "mine");
  write(f.game / "saves" / ".hidden", "mine");
  write(f.game / "saves" / "My.World" / "level.dat", "mine");
  write(f.game / "saves" / "Twice" / "level.dat", "mine");
  write(f.game / "saves" / "Fresh" / "level.dat", "mine");

  ASSERT_TRUE(instance::link_shared_folder(f.game, f.shared / "saves", "saves", "26.1").ok());
  const fs::path s = f.shared / "saves";
  EXPECT_EQ(read(s / "New World" / "level.dat"), "shared");
  EXPECT_EQ(read(s / "New World (26.1)" / "level.dat"), "mine");
  // For a file the suffix goes before the extension, while the leading dot of .hidden does not
  // start one.
  EXPECT_EQ(read(s / "Pack (26.1).zip"), "mine");
  EXPECT_EQ(read(s / ".hidden (26.1)"), "mine");
  // My.World is a folder, so its dot is part of the name and the suffix goes at the end.
  EXPECT_EQ(read(s / "My.World (26.1)" / "level.dat"), "mine");
  // Both "Twice" and "Twice (26.1)" are taken, so the count starts at 2.
  EXPECT_EQ(read(s / "Twice (26.1 2)" / "level.dat"), "mine");
  EXPECT_EQ(read(s / "Fresh" / "level.dat"), "mine");
  // Once all entries have moved out, the emptied game folder gives way to the link.
  EXPECT_TRUE(is_link_to(f.game / "saves", s));
}

TEST(SharedFolders, AnEntryThatCannotMoveKeepsTheFolder) {
  Folders f("shared-stuck");
  // Every name "World" could take in the shared folder is taken.
  write(f.shared / "saves" / "World" / "level.dat", "shared");
  write(f.shared / "saves" / "World (26.1)" / "level.dat", "shared");
  // Together with the two names above, this fills the plain name, the bare suffix and the numbers
  // 2 to 99, leaving no candidate for the incoming World.
  for (int n = 2; n <= 99; ++n)
    write(f.shared / "saves" / ("World (26.1 " + std::to_string(n) + ")") / "level.dat", "shared");
  write(f.game / "saves" / "World" / "level.dat", "mine");
  write(f.game / "saves" / "Other" / "level.dat", "mine");
  auto report = instance::link_shared_folders(f.game, f.shared, "26.1");
  EXPECT_EQ(report.failed, std::vector<std::string>{"saves"});
  // Checked without following links: the folder must still be a real one, since replacing it would
  // lose the World that could not move.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(f.game / "saves")));
  EXPECT_EQ(read(f.game / "saves" / "World" / "level.dat"), "mine");
  EXPECT_EQ(read(f.shared / "saves" / "World" / "level.dat"), "shared");
  EXPECT_EQ(read(f.shared / "saves" / "Other" / "level.dat"), "mine");  // moved, and not moved back
}

// An n of 1 gives the bare suffix, and larger values are written after the drop id. Only the last
// extension of a file is split off, so a.tar.gz with n 99 becomes "a.tar (26.1 99).gz", and ".."
// counts as having none.
TEST(SharedFolders, CollisionNames) {
  struct Case {
    const char* name;
    bool file;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"New World", false, 1, "New World (26.1)"}, {"New World", false, 2, "New World (26.1 2)"},
      {"Pack.zip", true, 1, "Pack (26.1).zip"},    {".hidden", true, 1, ".hidden (26.1)"},
      {"My.World", false, 1, "My.World (26.1)"},  {"a.tar.gz", true, 99, "a.tar (26.1 99).gz"},
      {"..", true, 1, ".. (26.1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(instance::collision_name(c.name, c.file, "26.1", c.n), c.expected);
}

TEST(SharedFolders, LinkStoresTheCanonicalTarget) {
  Folders f("shared-canonical");
  fs::create_directories(f.root / "real");
  fs::create_directory_symlink(f.root / "real", f.root / "via");
  ASSERT_TRUE(instance::create_junction(f.game / "x", f.root / "via").ok());
  // The link was requested through "via" but stores the resolved path of "real", so it no longer
  // depends on the intermediate link.
  EXPECT_EQ(fs::read_symlink(f.game / "x"), fs::canonical(f.root / "real"));
  // A missing target is an error; no dangling link is wanted here.
  EXPECT_FALSE(instance::create_junction(f.game / "y", f.root / "missing").ok());
}

// Ids become path components, so "..", a backslash or a colon in them must be refused with a state
// error that repeats the id as given.
TEST(AccountFolders, RefusesUnsafeIds) {
  struct Case {
    const char* drop;
    const char* account;
    const char* message;
  };
  const Case cases[] = {
      {"..", "abc", "Invalid version id: .."},
      {"a\\b", "abc", "Invalid version id: a\\b"},
      {"26.1", "ab:c", "Invalid account id: ab:c"},
  };
  for (const Case& c : cases) {
    auto r = instance::prepare_account_game_dir(c.drop, c.account);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(r.error().message, c.message);
  }
  // The refusal must leave no folder behind for the bad account id.
  EXPECT_FALSE(fs::exists(paths::instances_dir() / "26.1" / "accounts" / "ab:c"));
}

TEST(AccountFolders, SeedsOnceFromTheNewestOptions) {
  const fs::path inst = paths::instances_dir();
  fs::remove_all(inst);
  // The drop's own settings, and the account's folders in two other drops.
  write(inst / "26.3" / "options.txt", "from instance");
  write(inst / "26.1" / "accounts" / "acc" / "options.txt", "older");
  write(inst / "26.2" / "accounts" / "acc" / "options.txt", "newer");
  write(inst / "26.2" / "accounts" / "acc" / "servers.dat", "servers");
  write(inst / "26.2" / "accounts" / "acc" / "config" / "iris.properties", "iris");
  // This link leads back to a folder that contains it, so a copy that followed it would descend
  // without end.
  fs::create_directory_symlink(inst / "26.2", inst / "26.2" / "accounts" / "acc" / "config" / "loop");
  auto now = fs::file_time_type::clock::now();
  // Times are set explicitly because files written moments apart may not differ reliably. The copy
  // in 26.2 is one hour old and the one in 26.1 two, so 26.2 is the newest.
  fs::last_write_time(inst / "26.1" / "accounts" / "acc" / "options.txt", now - std::chrono::hours(2));
  fs::last_write_time(inst / "26.2" / "accounts" / "acc" / "options.txt", now - std::chrono::hours(1));

  auto dir = instance::prepare_account_game_dir("26.3", "acc");
  ASSERT_TRUE(dir.ok());
  EXPECT_EQ(*dir, inst / "26.3" / "accounts" / "acc");
  // The account's newest copy from another drop wins over both the older one and the target drop's
  // own "from instance".
  EXPECT_EQ(read(*dir / "options.txt"), "newer");
  EXPECT_EQ(read(*dir / "servers.dat"), "servers");
  // No source folder has a hotbar.nbt, and its absence is neither an error nor a reason to create
  // one.
  EXPECT_FALSE(fs::exists(*dir / "hotbar.nbt"));
  EXPECT_EQ(read(*dir / "config" / "iris.properties"), "iris");
  EXPECT_FALSE(fs::exists(fs::symlink_status(*dir / "config" / "loop")));  // links inside are skipped
  for (auto name : instance::kSharedFolderNames)
    EXPECT_TRUE(is_link_to(*dir / std::string(name), instance::shared_player_dir() / std::string(name)));
  // Unlike the four shared folders, these two link to the drop's own folder, so accounts of one
  // drop share them but drops do not.
  EXPECT_TRUE(is_link_to(*dir / "screenshots", inst / "26.3" / "screenshots"));
  EXPECT_TRUE(is_link_to(*dir / "xaero", inst / "26.3" / "xaero"));

  // A second preparation copies nothing again.
  write(inst / "26.2" / "accounts" / "acc" / "options.txt", "changed");
  ASSERT_TRUE(instance::prepare_account_game_dir("26.3", "acc").ok());
  // The source now says "changed", yet the account's existing file is kept, so settings edited
  // after the first preparation survive.
  EXPECT_EQ(read(*dir / "options.txt"), "newer");

  // No other drop has the account: the instance's own files.
  auto other = instance::prepare_account_game_dir("26.3", "fresh");
  ASSERT_TRUE(other.ok());
  // Falls back to the options.txt directly under 26.3. That folder has no servers.dat, so none
  // appears for the account.
  EXPECT_EQ(read(*other / "options.txt"), "from instance");
  EXPECT_FALSE(fs::exists(*other / "servers.dat"));
  fs::remove_all(inst);
}

// The drop already holds a screenshot.png, so the account's file arrives as "screenshot
// (26.1).png" and the account's real folder becomes a link.
TEST(AccountFolders, RealScreenshotsMoveToTheDrop) {
  const fs::path inst = paths::instances_dir();
  fs::remove_all(inst);
  write(inst / "26.1" / "screenshots" / "screenshot.png", "drop's");
  write(inst / "26.1" / "accounts" / "acc" / "screenshots" / "screenshot.png", "account's");
  ASSERT_TRUE(instance::prepare_account_game_dir("26.1", "acc").ok());
  EXPECT_EQ(read(inst / "26.1" / "screenshots" / "screenshot (26.1).png"), "account's");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(inst / "26.1" / "accounts" / "acc" / "screenshots")));
  fs::remove_all(inst);
}

TEST(AccountFolders, ActiveFolderAndListing) {
  const fs::path inst = paths::instances_dir();
  fs::remove_all(inst);
  fs::create_directories(inst / "26.1" / "accounts" / "played");
  write(inst / "26.1" / "accounts" / "a-file", "x");
  // Points at a path that does not exist, so the listing below meets a link that is not a usable
  // folder.
  fs::create_directory_symlink(inst / "nowhere", inst / "26.1" / "accounts" / "dangling");
  auth::store::OnDisk store;
  store.accounts.push_back({});
  store.accounts.back().profile.id = "played";
  store.accounts.push_back({});
  store.accounts.back().profile.id = "never";
  store.active = "played";
  // The account folder is chosen when the active account is in the store and its folder exists.
  // The cases after it, no folder, an unknown id and a store that failed to load, each fall back
  // to the drop's folder.
  EXPECT_EQ(instance::active_account_game_dir("26.1", store), inst / "26.1" / "accounts" / "played");
  store.active = "never";
  EXPECT_EQ(instance::active_account_game_dir("26.1", store), inst / "26.1");
  store.active = "not-in-store";
  EXPECT_EQ(instance::active_account_game_dir("26.1", store), inst / "26.1");
  lib::Result<auth::store::OnDisk> failed = lib::fail(lib::CommandError::io("x"));
  EXPECT_EQ(instance::active_account_game_dir("26.1", failed), inst / "26.1");

  // Only the real directory is listed; the plain file and the dangling link are left out. A
  // missing drop folder gives an empty list rather than an error.
  EXPECT_EQ(instance::list_account_dirs(inst / "26.1"), std::vector<fs::path>{inst / "26.1" / "accounts" / "played"});
  EXPECT_TRUE(instance::list_account_dirs(inst / "missing").empty());
  fs::remove_all(inst);
}

TEST(CopyTree, LinkSourceCopiesNothing) {
  Folders f("copy-tree");
  write(f.root / "real" / "a.txt", "a");
  fs::create_directory_symlink(f.root / "real", f.root / "link");
  // A link as the source counts as success, but not even the destination folder is created.
  ASSERT_TRUE(util::copy_dir_tree(f.root / "link", f.root / "out").ok());
  EXPECT_FALSE(fs::exists(f.root / "out"));
  write(f.root / "real" / "sub" / "b.txt", "b");
  // Opening a FIFO for reading blocks until a writer appears, so a copy that treated the pipe as a
  // file would hang. It must be skipped while the regular files around it are copied.
  ASSERT_EQ(::mkfifo((f.root / "real" / "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(util::copy_dir_tree(f.root / "real", f.root / "out").ok());
  EXPECT_EQ(read(f.root / "out" / "sub" / "b.txt"), "b");
  EXPECT_FALSE(fs::exists(f.root / "out" / "pipe"));
}
