/*
 * Pins down the exact text cosmetics_text builds and which folders under a root receive it. The
 * text tests pass an existing file's content, or nullopt for no file, together with settings, and
 * compare the whole result byte for byte, so indentation and key order are part of the check. The
 * last test works on real folders in the temporary directory and goes from listing game folders to
 * writing one file in each.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cosmetics/cosmetics.hpp"

namespace fs = std::filesystem;

namespace {

settings::Settings with_loadouts() {
  settings::Settings s;
  s.cosmetics = {{"head", "crown"}, {"back", "wings"}};
  s.cosmetic_friends = {{"00000000-0000-0000-0000-000000000002", {{"feet", "boots"}}}};
  return s;
}

}  // namespace

TEST(CosmeticsFile, KeepsTheModsMembersAndReplacesFriends) {
  const std::string friends = R"("friends": {
    "00000000-0000-0000-0000-000000000002": {
      "feet": "boots"
    }
  })";
  struct Case {
    const char* what;
    std::optional<std::string> existing;
    std::string expected;
  };
  // Friends come from the settings in each case, so the old "x" entry disappears. A loadout
  // already in the file wins as long as it is an object, even an empty one; a string there gives
  // way to the settings' crown and wings. Options stay whatever they were, even the number 7, and
  // default to an empty object.
  const Case cases[] = {
      {"no file", std::nullopt,
       "{\n  " + friends + ",\n  \"loadout\": {\n    \"back\": \"wings\",\n    \"head\": \"crown\"\n  },\n"
                           "  \"options\": {},\n  \"schema\": 1\n}"},
      {"not JSON", std::string("{nope"),
       "{\n  " + friends + ",\n  \"loadout\": {\n    \"back\": \"wings\",\n    \"head\": \"crown\"\n  },\n"
                           "  \"options\": {},\n  \"schema\": 1\n}"},
      {"loadout emptied in game", std::string(R"({"schema":1,"loadout":{},"options":{},"friends":{"x":{}}})"),
       "{\n  " + friends + ",\n  \"loadout\": {},\n  \"options\": {},\n  \"schema\": 1\n}"},
      {"loadout a string, options a number", std::string(R"({"loadout":"x","options":7})"),
       "{\n  " + friends + ",\n  \"loadout\": {\n    \"back\": \"wings\",\n    \"head\": \"crown\"\n  },\n"
                           "  \"options\": 7,\n  \"schema\": 1\n}"},
      {"loadout set in game, with its stamp", std::string(R"({"schema":1,"loadoutSetAt":1765000000000,"loadout":{"head":"cap"}})"),
       "{\n  " + friends + ",\n  \"loadout\": {\n    \"head\": \"cap\"\n  },\n  \"loadoutSetAt\": 1765000000000,\n"
                           "  \"options\": {},\n  \"schema\": 1\n}"},
      {"mod's own members, unsorted", std::string(R"({"schema":1,"loadout":{"waist":"belt","head":3},"options":{"emotes":{"wheel":"a"}}})"),
       "{\n  " + friends + ",\n  \"loadout\": {\n    \"head\": 3,\n    \"waist\": \"belt\"\n  },\n"
                           "  \"options\": {\n    \"emotes\": {\n      \"wheel\": \"a\"\n    }\n  },\n  \"schema\": 1\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(cosmetics::cosmetics_text(c.existing, with_loadouts()), c.expected) << c.what;

  settings::Settings none;
  EXPECT_EQ(cosmetics::cosmetics_text(std::nullopt, none),
            "{\n  \"friends\": {},\n  \"loadout\": {},\n  \"options\": {},\n  \"schema\": 1\n}");
}

TEST(CosmeticsFile, FriendKeysAreDashedLowerCaseUuids) {
  settings::Settings s;
  // 32 hex digits without dashes gain them in the 8-4-4-4-12 grouping and turn lower case, while a
  // key that is no UUID passes through unchanged.
  s.cosmetic_friends = {{"0000000000000000000000000000ABCD", {{"feet", "boots"}}}, {"not-a-uuid", {}}};
  EXPECT_EQ(cosmetics::cosmetics_text(std::nullopt, s),
            "{\n  \"friends\": {\n    \"00000000-0000-0000-0000-00000000abcd\": {\n      \"feet\": \"boots\"\n    },\n"
            "    \"not-a-uuid\": {}\n  },\n  \"loadout\": {},\n  \"options\": {},\n  \"schema\": 1\n}");
}

TEST(CosmeticsFile, WritesEveryGameFolder) {
  // The process id keeps test processes running side by side out of each other's folders; the
  // removal that follows clears what an earlier process with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("ostrel-cosmetics-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "26.1" / "accounts" / "a");
  fs::create_directories(root / "26.2");
  // A plain file directly under the root must not be taken for a game folder.
  std::ofstream(root / "a-file") << "x";
  auto dirs = cosmetics::game_dirs(root);
  // Directory iteration has no specified order, so the list is sorted before the comparison.
  std::sort(dirs.begin(), dirs.end());
  // The account folder counts as a game folder of its own, but the "accounts" folder that holds it
  // does not.
  EXPECT_EQ(dirs, (std::vector<fs::path>{root / "26.1", root / "26.1" / "accounts" / "a", root / "26.2"}));
  cosmetics::write_all_cosmetics_files(root, with_loadouts());
  for (const fs::path& d : dirs) EXPECT_TRUE(fs::is_regular_file(cosmetics::cosmetics_path(d))) << d;
  // A file where the config folder should be: that folder fails, the rest are written.
  fs::remove_all(root / "26.2" / "config");
  std::ofstream(root / "26.2" / "config") << "x";
  EXPECT_FALSE(cosmetics::write_cosmetics_file(root / "26.2", with_loadouts()).ok());
  fs::remove_all(root);
}
