/*
 * Covers the code that builds a mods folder for one side of a benchmark. Each folder test lays out
 * an instance under a Scratch folder, plants a stale jar where an earlier build would have left
 * one, calls the builder and compares the file names that come out. A needed jar is then taken
 * away or renamed, and the exact refusal text is checked. The last test looks at the table of
 * pinned downloads instead, and touches no mods folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "bench/mods_folders.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;

namespace {
// Directory iteration has no defined order, so the names go into a set, which sorts them and can
// be compared as a whole.
std::set<std::string> names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}
}  // namespace

TEST(BenchModsFolders, VanillaPlusHoldsOnlyTheOwnModAndFabricApi) {
  Scratch s("bench-vanilla");
  auto inst = s.dir / "instances" / "26.2";
  s.put("instances/26.2/mods/ostrel-mod.jar", "own");
  s.put("instances/26.2/mods/fabric-api-0.130.jar", "api");
  // This jar is missing from the expected set below, so the fabric-api prefix is matched with its
  // case.
  s.put("instances/26.2/mods/Fabric-API-0.1.jar", "caps");
  s.put("instances/26.2/mods/sodium.jar", "s");
  s.put("instances/26.2/bench-mods-vanilla/stale.jar", "old");
  auto dir = bench::vanilla_plus_mods(inst);
  ASSERT_TRUE(dir.ok());
  EXPECT_EQ(names(*dir), (std::set<std::string>{"ostrel-mod.jar", "fabric-api-0.130.jar"}));
  // The fabric-api jars stay in place, so one missing jar is enough for the refusal even though
  // the message names both.
  fs::remove(inst / "mods" / "ostrel-mod.jar");
  auto refused = bench::vanilla_plus_mods(inst);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "vanilla_plus_bench needs ostrel-mod.jar and a fabric-api jar in the instance mods dir");
}

TEST(BenchModsFolders, TheGauntletLinksTheStackAndThePins) {
  Scratch s("bench-gauntlet");
  auto inst = s.dir / "instances" / "26.2";
  auto cache = s.dir / "cache" / "bench-mods";
  auto out = s.dir / "cache" / "bench-gauntlet-mods";
  s.put("instances/26.2/mods/ostrel-mod.jar", "own");
  s.put("instances/26.2/mods/lithium.jar", "l");
  s.put("instances/26.2/mods/VoXy-1.jar", "v");
  s.put("instances/26.2/mods/DistantHorizons-2.0.jar", "dh");
  s.put("instances/26.2/mods/notes.txt", "");
  s.put("cache/bench-gauntlet-mods/stale.jar", "old");
  // Two pins are cached and the rest are not, so the refusal has to name one that is absent, here
  // terralith.
  for (std::size_t i = 0; i < 2; ++i) s.put("cache/bench-mods/" + std::string(bench::gauntlet_pins[i].file), "pin");
  auto missing = bench::gauntlet_mods(inst, cache, out);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "The gauntlet profile hasn't downloaded terralith yet.");
  for (const auto& p : bench::gauntlet_pins) s.put("cache/bench-mods/" + std::string(p.file), "pin");
  auto dir = bench::gauntlet_mods(inst, cache, out);
  ASSERT_TRUE(dir.ok());
  auto placed = names(out);
  // The six are ostrel-mod.jar, lithium.jar and four pins. The instance's own VoXy and
  // DistantHorizons jars stay out whatever their case, and so does notes.txt.
  EXPECT_EQ(placed.size(), 6u);
  EXPECT_TRUE(placed.count("lithium.jar"));
  EXPECT_FALSE(placed.count("VoXy-1.jar"));
  EXPECT_FALSE(placed.count("stale.jar"));
  struct stat st {};
  // The entry in mods and the one in out make a link count of 2, where a copy would show 1. Hard
  // links need one file system, which holds here because both folders lie under s.dir.
  ASSERT_EQ(::stat((out / "lithium.jar").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);  // a hard link, not a copy

  // Unlike the jars that are kept out, Ostrel's own jar must match in case, so the renamed file
  // counts as missing.
  fs::rename(inst / "mods" / "ostrel-mod.jar", inst / "mods" / "OSTREL-MOD.jar");
  EXPECT_EQ(bench::gauntlet_mods(inst, cache, out).error().message,
            "The gauntlet profile needs Ostrel's own mod in the instance \u2014 that mod is what does the measuring.");
}

// The digests of the pinned mods cannot be known here: the gauntlet says so before any download.
TEST(BenchModsFolders, TheGauntletRefusesPinsWithoutDigests) {
  auto items = bench::gauntlet_downloads("/tmp/cache");
  bool filled = true;
  // A SHA-512 digest is 64 bytes, or 128 hex digits. One pin of another length selects the refusal
  // branch, so the test follows the table as digests are filled in.
  for (const auto& p : bench::gauntlet_pins) filled = filled && p.sha512.size() == 128;
  if (filled) {
    ASSERT_TRUE(items.ok());
    EXPECT_EQ(items->size(), 4u);
  } else {
    ASSERT_FALSE(items.ok());
    EXPECT_NE(items.error().message.find("The gauntlet profile isn't available in this build yet"), std::string::npos);
  }
  // The slash after the host belongs to the prefix, so a longer host name that merely starts the
  // same way does not pass.
  for (const auto& p : bench::gauntlet_pins) EXPECT_TRUE(p.url.starts_with("https://cdn.modrinth.com/")) << p.slug;
}
