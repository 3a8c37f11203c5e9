/*
 * Exercises loading, saving and updating settings.json directly, without the commands, in a data
 * folder that is cleared around each test. Loading reports no failure: a missing, empty or
 * unreadable file gives the defaults. Saving writes the whole record, sets aside a non-empty file
 * it cannot read, and reports I/O errors. An update runs load, the caller's change and save under
 * one lock, and skips the save when the change fails or leaves the record equal.
 */
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "paths/paths.hpp"
#include "rich.hpp"
#include "settings/file.hpp"
#include "golden.hpp"
#include "support/home.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using settings::Settings;

namespace {

struct SettingsFile : ::testing::Test {
  void SetUp() override { support::clear_data(); }
  void TearDown() override { support::clear_data(); }
  static fs::path file() { return settings::settings_path(); }
  // directory_iterator throws when the data folder is missing, so call this once something has
  // been written there.
  static std::set<std::string> entries() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(paths::data_dir())) out.insert(e.path().filename().string());
    return out;
  }
};

}  // namespace

TEST_F(SettingsFile, PathIsInTheDataFolder) {
  EXPECT_EQ(settings::settings_path(), support::home() / "data" / "ostrel" / "settings.json");
}

TEST_F(SettingsFile, MissingFileReadsAsDefaultsAndStaysMissing) {
  EXPECT_EQ(settings::load(), Settings{});
  EXPECT_FALSE(fs::exists(file()));
}

// Several unreadable texts carry discord_presence false, so a reader that kept part of the record
// would differ from the defaults. One byte-order mark is skipped, a second is not, and after the
// object white space may follow but nothing else.
TEST_F(SettingsFile, WhatLoadsAsDefaults) {
  Settings off;
  off.discord_presence = false;
  struct Case {
    const char* name;
    std::string bytes;
    Settings expected;
  } cases[] = {
      {"zero bytes", "", Settings{}},
      {"white space only", " \n\t\r ", Settings{}},
      {"the literal null", "null", Settings{}},
      {"not JSON", "{discord_presence: false}", Settings{}},
      {"byte-order mark", "\xEF\xBB\xBF{\"discord_presence\":false}", off},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"discord_presence\":false}", Settings{}},
      {"trailing white space", "{\"discord_presence\":false}\n   ", off},
      {"trailing letter", "{\"discord_presence\":false}x", Settings{}},
      {"second object", "{\"discord_presence\":false}{}", Settings{}},
      {"trailing comma", "{\"discord_presence\":false},", Settings{}},
      {"one bad value", R"({"prefer_vulkan":true,"memory_mib":-1})", Settings{}},
      {"repeated key", R"({"discord_presence":false,"discord_presence":false})", Settings{}},
      {"cut short", "{\"discord_presence\":fal", Settings{}},
  };
  for (const auto& c : cases) {
    support::write(file(), c.bytes);
    EXPECT_EQ(settings::load(), c.expected) << c.name;
  }
  // A folder in place of the file.
  fs::remove(file());
  fs::create_directories(file());
  EXPECT_EQ(settings::load(), Settings{});
}

TEST_F(SettingsFile, SaveCreatesTheFolderAndWritesTheWholeRecord) {
  ASSERT_FALSE(fs::exists(paths::data_dir()));
  ASSERT_TRUE(settings::save(Settings{}).ok());
  EXPECT_EQ(support::read(file()), settings_test::fixture("default.json"));
  ASSERT_TRUE(settings::save(rich_settings()).ok());
  EXPECT_EQ(support::read(file()), settings_test::fixture("rich.json"));
  EXPECT_EQ(settings::load(), rich_settings());
  EXPECT_EQ(entries(), std::set<std::string>{"settings.json"});  // no temp file left behind
}

// Loading leaves the file alone; the save rewrites it from the record, which has no place for
// unknown keys.
TEST_F(SettingsFile, UnknownKeysLastUntilTheNextSave) {
  support::write(file(), R"({"theme":"dark","import_prompted":true})");
  Settings s = settings::load();
  EXPECT_TRUE(s.import_prompted);
  EXPECT_NE(support::read(file()).find("theme"), std::string::npos);
  ASSERT_TRUE(settings::save(s).ok());
  EXPECT_EQ(support::read(file()).find("theme"), std::string::npos);
}

// The trailing comma makes the text unreadable, so load gives the defaults and saving them would
// wipe out the 4096 the player had set. The first save therefore keeps the old bytes in
// settings.json.bad.
TEST_F(SettingsFile, BrokenFileIsKeptBeforeTheFirstSaveOverIt) {
  const std::string broken = "{\"memory_mib\": 4096, \"discord_presence\": false,}";
  support::write(file(), broken);
  EXPECT_EQ(settings::load(), Settings{});
  ASSERT_TRUE(settings::save(settings::load()).ok());
  EXPECT_EQ(support::read(settings::settings_backup_path()), broken);
  EXPECT_EQ(support::read(file()), settings_test::fixture("default.json"));
  // Later saves over a good file leave the kept copy alone.
  ASSERT_TRUE(settings::save(rich_settings()).ok());
  EXPECT_EQ(support::read(settings::settings_backup_path()), broken);
  EXPECT_EQ(entries(), (std::set<std::string>{"settings.json", "settings.json.bad"}));
}

// A file with unknown keys still parses, and an empty one holds nothing worth keeping, so neither
// leads to a backup.
TEST_F(SettingsFile, ReadableOrEmptyFilesAreNotKept) {
  support::write(file(), R"({"theme":"dark"})");
  ASSERT_TRUE(settings::save(Settings{}).ok());
  support::write(file(), "");
  ASSERT_TRUE(settings::save(Settings{}).ok());
  EXPECT_FALSE(fs::exists(settings::settings_backup_path()));
}

TEST_F(SettingsFile, SaveFailuresAreIoErrors) {
  // The data folder's place is taken by a file.
  fs::create_directories(paths::data_dir().parent_path());
  support::write(paths::data_dir(), "not a folder");
  auto r = settings::save(Settings{});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::io);
  // The plain file must go before create_directories can make a folder of that name.
  fs::remove(paths::data_dir());
  // settings.json is a folder.
  fs::create_directories(file());
  r = settings::save(Settings{});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::io);
}

// Without one lock around both the read and the write, two threads could each read n slugs and
// each write n + 1, losing one. Sixteen threads add one slug each, so the final count must be 16.
TEST_F(SettingsFile, ChangesUnderTheLockAreNotLost) {
  // Each thread adds its own slug through update(); none is lost.
  constexpr int threads = 16;
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) {
    pool.emplace_back([i] {
      auto saved = settings::update(fakes::test_state(), [i](Settings& s) -> lib::Status {
        s.removed_mods.push_back("mod-" + std::to_string(i));
        return {};
      });
      ASSERT_TRUE(saved.ok());
    });
  }
  for (auto& t : pool) t.join();
  EXPECT_EQ(settings::load().removed_mods.size(), static_cast<std::size_t>(threads));
}

// The change edits the record before it fails, so update must work on a copy in memory and drop it
// on failure. The error comes back with its message intact.
TEST_F(SettingsFile, AChangeThatFailsSavesNothing) {
  ASSERT_TRUE(settings::save(rich_settings()).ok());
  const std::string before = util::read_file(settings::settings_path()).value();
  auto r = settings::update(fakes::test_state(), [](Settings& s) -> lib::Status {
    s.memory_mib = 1024;
    return lib::fail(lib::CommandError::state("That mod is already in the list."));
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "That mod is already in the list.");
  EXPECT_EQ(util::read_file(settings::settings_path()).value(), before);
}

// In the second case memory_mib is set to its default, unset. The text says 4096, but the file
// reads as defaults, so the record stays equal and no save is due. A save here would replace the
// hand-edited text and leave a settings.json.bad beside it.
TEST_F(SettingsFile, AChangeThatChangesNothingWritesNothing) {
  struct Case {
    const char* what;
    std::function<lib::Status(Settings&)> change;
  } cases[] = {
      {"no change at all", [](Settings&) -> lib::Status { return {}; }},
      {"a value set to what it is", [](Settings& s) -> lib::Status {
         s.memory_mib = Settings{}.memory_mib;
         return {};
       }},
  };
  for (const Case& c : cases) {
    // A hand-edited file with a trailing comma reads as the defaults; it stays as the player left it.
    const std::string hand_edited = "{\"memory_mib\": 4096, \"discord_presence\": false,}";
    support::write(file(), hand_edited);
    auto r = settings::update(fakes::test_state(), c.change);
    ASSERT_TRUE(r.ok()) << c.what;
    EXPECT_EQ(*r, Settings{}) << c.what;
    EXPECT_EQ(support::read(file()), hand_edited) << c.what;
    EXPECT_EQ(entries(), std::set<std::string>{"settings.json"}) << c.what;
    // Without a file, none is made.
    fs::remove(file());
    ASSERT_TRUE(settings::update(fakes::test_state(), c.change).ok()) << c.what;
    EXPECT_FALSE(fs::exists(file())) << c.what;
  }
}

// Setting 1024 is what makes update reach the save; an unchanged record would return success
// without touching the folder.
TEST_F(SettingsFile, ASaveThatFailsIsTheUpdatesFailure) {
  fs::create_directories(file());  // settings.json is a folder: reads as the defaults, cannot be replaced
  auto r = settings::update(fakes::test_state(), [](Settings& s) -> lib::Status {
    s.memory_mib = 1024;
    return {};
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::io);
  EXPECT_TRUE(fs::is_directory(file()));
}
