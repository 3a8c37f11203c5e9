/*
 * Feeds JSON documents to the two Java runtime parsers and checks the parsed maps or the exact
 * error text. Both follow the same rules: unknown keys are skipped, a repeated name in a map keeps
 * its last entry, and a repeated or missing required field of a record is an error. One bad entry
 * fails the whole document.
 */
#include <gtest/gtest.h>

#include "jre/runtime_records.hpp"

using namespace jre;

namespace {

TEST(RuntimeIndex, ReadsEveryPlatform) {
  auto index = parse_runtime_index(R"({
    "gamecore": {"java-runtime-delta": []},
    "linux": {"java-runtime-delta": [{"availability": {"group": 1}, "manifest": {"sha1": "aa", "size": 9, "url": "https://m/l.json"}, "version": {}}]},
    "windows-x64": {"java-runtime-delta": [{"manifest": {"sha1": "bb", "url": "https://m/old.json"}}],
                    "java-runtime-delta": [{"manifest": {"sha1": "cc", "url": "https://m/w.json"}}, {"manifest": {"sha1": "dd", "url": "https://m/2.json"}}]}
  })");
  ASSERT_TRUE(index.ok()) << index.error().message;
  // The second list replaces the first and is not joined to it, otherwise there would be three
  // entries.
  EXPECT_EQ(index->at("windows-x64").at("java-runtime-delta").size(), 2u);  // the last one wins
  EXPECT_EQ(index->at("windows-x64").at("java-runtime-delta")[0].manifest.url, "https://m/w.json");
  EXPECT_EQ(index->at("linux").at("java-runtime-delta")[0].manifest.sha1, "aa");
  EXPECT_TRUE(index->at("gamecore").at("java-runtime-delta").empty());

  const std::pair<const char*, const char*> bad[] = {
      // One entry of a platform that is never used still spoils the whole index.
      {R"({"mac-os":{"jre-legacy":[{"version":{}}]},"windows-x64":{}})", "missing field `manifest`"},
      {R"({"windows-x64":{"c":[{"manifest":{"url":"u"}}]}})", "missing field `sha1`"},
      {R"({"windows-x64":{"c":[{"manifest":{"sha1":"s","url":"u","url":"v"}}]}})", "duplicate field `url`"},
      {R"({"windows-x64":{"c":{}}})", "invalid type: map, expected a sequence"},
      {R"([])", "invalid type: sequence, expected a map"},
  };
  for (const auto& [doc, error] : bad) {
    auto r = parse_runtime_index(doc);
    ASSERT_FALSE(r.ok()) << doc;
    // The message is compared in full, so a change of wording in the parser fails here.
    EXPECT_EQ(r.error().message, error) << doc;
  }
}

TEST(RuntimeManifest, Files) {
  auto m = parse_runtime_manifest(R"({"files":{
    "bin": {"type": "directory"},
    "bin/java": {"type": "file", "executable": true, "downloads": {"lzma": {"sha1": "z", "size": 1, "url": "u"},
                 "raw": {"sha1": "ab", "size": 10, "url": "https://f/java"}}},
    "legal/x": {"type": "link", "target": "../y"},
    "bin/java": {"type": "file", "downloads": {"raw": {"sha1": "cd", "size": 11, "url": "https://f/java2"}}}
  }})");
  ASSERT_TRUE(m.ok()) << m.error().message;
  // Four entries are written but bin/java comes twice, which leaves three.
  ASSERT_EQ(m->files.size(), 3u);
  const RuntimeFile& java = m->files.at("bin/java");
  EXPECT_EQ(java.downloads->raw.sha1, "cd");  // the last one wins
  // The first bin/java is marked executable and the second leaves the field out; false shows that
  // nothing is carried over from the replaced entry.
  EXPECT_FALSE(java.executable);
  EXPECT_EQ(m->files.at("legal/x").type, "link");
  EXPECT_FALSE(m->files.at("bin").downloads.has_value());

  // size is required for a raw download, while the index above accepts a manifest entry without
  // it.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"files":{"bin/java":{"type":"file","downloads":{}}}})", "missing field `raw`"},
      {R"({"files":{"bin/java":{"type":"file","downloads":{"raw":{"sha1":"s","url":"u"}}}}})", "missing field `size`"},
      {R"({"files":{"bin":{}}})", "missing field `type`"},
      {R"({"files":{"bin":{"type":"directory","type":"directory"}}})", "duplicate field `type`"},
      {R"({})", "missing field `files`"},
  };
  for (const auto& [doc, error] : bad) {
    auto r = parse_runtime_manifest(doc);
    ASSERT_FALSE(r.ok()) << doc;
    EXPECT_EQ(r.error().message, error) << doc;
  }
  // Text after the closing brace makes the document invalid, even though the object before it is
  // complete.
  EXPECT_FALSE(parse_runtime_manifest(R"({"files":{}} x)").ok());
}

}  // namespace
