/*
 * Checks the saved benchmark history, a JSON file that add_to_history rewrites with the new report
 * in front and read_history turns back into reports. Built reports are saved, read back and
 * reduced to their ids, so one comparison covers order, cap and duplicates. The later tests damage
 * a saved file or refuse the write, to pin down when a history reads as empty and when the former
 * one stays.
 */
#include <gtest/gtest.h>

#include "bench/history.hpp"
#include "scratch.hpp"
#include "util/fs.hpp"

namespace {
// The bad-entry test searches the saved text for values set here, such as a measure_secs of 60 and
// an id of 2, so a change here must be made there too. Both sides share the figures of a single 16
// ms frame.
bench::BenchReport report(std::uint64_t id) {
  bench::BenchReport r;
  r.id = id;
  r.drop_id = "26.2";
  r.renderer = "opengl";
  r.measure_secs = 60;
  r.tier.tier = "high";
  r.a.stats = bench::frame_stats({16'000'000});
  r.b.stats = r.a.stats;
  return r;
}

std::vector<std::uint64_t> ids(const std::vector<bench::BenchReport>& list) {
  std::vector<std::uint64_t> out;
  for (const auto& r : list) out.push_back(r.id);
  return out;
}
}  // namespace

TEST(BenchHistory, KeepsTheFiveNewestFirst) {
  Scratch s("bench-history");
  auto file = s.dir / "data" / "bench-history.json";
  EXPECT_TRUE(bench::read_history(file).empty());
  EXPECT_EQ(bench::history_reply({}), "[]");
  // One report more than the cap of five: adding id 6 pushes out id 1.
  for (std::uint64_t id = 1; id <= 6; ++id) bench::add_to_history(file, report(id));
  auto list = bench::read_history(file);
  EXPECT_EQ(ids(list), (std::vector<std::uint64_t>{6, 5, 4, 3, 2}));
  auto text = *util::read_file(file);
  EXPECT_EQ(text.substr(0, 8), "[\n  {\n  ");
  EXPECT_NE(text.back(), '\n');
  // Two reports with one id are both kept.
  bench::add_to_history(file, report(6));
  // The cap counts entries, not distinct ids: the second 6 takes a place and 2 drops out.
  EXPECT_EQ(ids(bench::read_history(file)), (std::vector<std::uint64_t>{6, 6, 5, 4, 3}));
  // The player's own file: no other user reads it.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(BenchHistory, OneBadEntryEmptiesTheWholeFile) {
  Scratch s("bench-history-bad");
  auto file = s.dir / "bench-history.json";
  bench::add_to_history(file, report(1));
  bench::add_to_history(file, report(2));
  std::string good = *util::read_file(file);
  // Changes only the first match, which lies in the newest entry (id 2). If the text is not found,
  // replace gets npos and throws, so a changed file format cannot turn a case into an unedited
  // copy.
  auto edited = [&](std::string from, std::string to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
    // Either 2 or 0: a fault in the newest entry also discards the sound one behind it. The
    // measure_secs case uses 2^32, one past what 32 unsigned bits hold.
    std::size_t entries;
  } cases[] = {
      {"as written", good, 2},
      {"white space after", good + " \n\t", 2},
      {"trailing text", good + "x", 0},
      {"empty", "", 0},
      {"only white space", "  \n", 0},
      {"an object", "{}", 0},
      {"an empty array", "[]", 0},
      {"entry without caveats", edited("\"caveats\": []", "\"extra\": 1"), 0},
      {"negative id", edited("\"id\": 2", "\"id\": -2"), 0},
      {"fraction id", edited("\"id\": 2", "\"id\": 2.5"), 0},
      {"measure_secs too large", edited("\"measure_secs\": 60", "\"measure_secs\": 4294967296"), 0},
      {"repeated key", edited("\"id\": 2", "\"id\": 2, \"id\": 3"), 0},
      {"extra key", edited("\"id\": 2", "\"more\": [1, 2], \"id\": 2"), 2},
  };
  for (const auto& c : cases) {
    s.put("bench-history.json", c.text);
    EXPECT_EQ(bench::read_history(file).size(), c.entries) << c.name;
  }
  // An entry without a tier reads as the empty tier report and is written back with one.
  std::string no_tier = good;
  auto at = no_tier.find("\"tier\": {");
  auto end = no_tier.find("}", at);
  // The length runs through the closing brace and two characters more, the comma and the line
  // break, so the entry stays valid JSON. This relies on the tier block holding no nested object
  // and not being the entry's last key.
  no_tier.erase(at, end - at + 3);
  s.put("bench-history.json", no_tier);
  auto list = bench::read_history(file);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].tier, bench_tier::TierReport{});
  // A bad file is replaced by a history of one.
  s.put("bench-history.json", "not json");
  bench::add_to_history(file, report(9));
  EXPECT_EQ(ids(bench::read_history(file)), (std::vector<std::uint64_t>{9}));
}

TEST(BenchHistory, AWriteCutShortOrRefusedKeepsThePreviousHistory) {
  Scratch s("bench-history-cut");
  auto file = s.dir / "bench-history.json";
  bench::add_to_history(file, report(1));
  std::string before = *util::read_file(file);
  // A writer killed mid-save leaves only its temp copy; the history is the previous one.
  s.put(".bench-history.json.killed.tmp", before.substr(0, before.size() / 2));
  EXPECT_EQ(ids(bench::read_history(file)), (std::vector<std::uint64_t>{1}));
  // A folder that refuses the write: the benchmark goes on, the file keeps its content.
  std::filesystem::permissions(s.dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  bench::add_to_history(file, report(2));
  std::filesystem::permissions(s.dir, std::filesystem::perms::owner_all);
  // Root writes despite the folder's permissions, so the unchanged content can only be expected of
  // other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(*util::read_file(file), before);
  }
}
