/*
 * Tests reading and writing the version manifest, finding an entry by id, and the rule for which
 * versions are listed. The manifest tests feed literal JSON to the parser and mostly compare whole
 * texts, the serialized copy or the error message, so a changed field order, default or wording
 * fails them. The listing rule works on plain strings and needs no manifest.
 */
#include <gtest/gtest.h>

#include "piston/manifest.hpp"
#include "piston/version_list.hpp"

using namespace piston;

namespace {

// The entry text goes in raw, so a caller can pass a broken entry, several joined by commas, or
// nothing for an empty list.
std::string manifest_with(const std::string& entry) {
  return R"({"latest":{"release":"26.1","snapshot":"26.2-snapshot-1"},"versions":[)" + entry + "]}";
}

TEST(Manifest, ReadsAndWritesTheCompactCopy) {
  auto m = parse_version_manifest(R"({
    "extra": 1,
    "latest": {"snapshot": "26.2-snapshot-1", "release": "26.1", "x": []},
    "versions": [
      {"id": "26.1", "type": "release", "url": "https://meta.example/v/26.1.json", "time": "t",
       "releaseTime": "2026-03-01T10:00:00+00:00", "sha1": "AB12", "complianceLevel": 1},
      {"id": "quote\"d", "type": "snapshot", "url": "u", "sha1": "s", "releaseTime": "r"}
    ]
  })");
  ASSERT_TRUE(m.ok()) << m.error().message;
  ASSERT_EQ(m->versions.size(), 2u);
  EXPECT_EQ(m->versions[0].compliance_level, 1);
  // The second entry leaves the field out: it reads as 0, and the copy below writes that 0
  // explicitly.
  EXPECT_EQ(m->versions[1].compliance_level, 0);
  // The writer keeps its own field order, whatever the input had, and drops what the record has no
  // place for (`extra`, `x`, `time`).
  EXPECT_EQ(serialize_version_manifest(*m),
            R"({"latest":{"release":"26.1","snapshot":"26.2-snapshot-1"},"versions":[)"
            R"({"id":"26.1","type":"release","url":"https://meta.example/v/26.1.json","sha1":"AB12","releaseTime":"2026-03-01T10:00:00+00:00","complianceLevel":1},)"
            R"({"id":"quote\"d","type":"snapshot","url":"u","sha1":"s","releaseTime":"r","complianceLevel":0}]})");
  // The copy reads back to the same record.
  auto again = parse_version_manifest(serialize_version_manifest(*m));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(serialize_version_manifest(*again), serialize_version_manifest(*m));
}

TEST(Manifest, UnreadableDocuments) {
  // Has neither braces nor `sha1`, so each case can close it early or add the field once or twice.
  const std::string entry = R"("id":"26.1","type":"release","url":"u","releaseTime":"r")";
  // A u8 ends at 255, so 256 and -1 are integers with a wrong value, while 1.5 and null have a
  // wrong type.
  const std::pair<std::string, std::string> cases[] = {
      {manifest_with("{" + entry + R"(,"sha1":"s","complianceLevel":256})"), "invalid value: integer `256`, expected u8"},
      {manifest_with("{" + entry + R"(,"sha1":"s","complianceLevel":-1})"), "invalid value: integer `-1`, expected u8"},
      {manifest_with("{" + entry + R"(,"sha1":"s","complianceLevel":1.5})"), "invalid type: floating point `1.5`, expected u8"},
      {manifest_with("{" + entry + R"(,"sha1":"s","complianceLevel":null})"), "invalid type: null, expected u8"},
      {manifest_with("{" + entry + "}"), "missing field `sha1`"},
      {manifest_with("{" + entry + R"(,"sha1":"s","sha1":"s"})"), "duplicate field `sha1`"},
      {R"({"versions":[]})", "missing field `latest`"},
      {R"({"latest":{"release":"a"},"versions":[]})", "missing field `snapshot`"},
      {R"({"latest":{"release":"a","snapshot":"b"},"versions":null})", "invalid type: null, expected a sequence"},
  };
  for (const auto& [doc, error] : cases) {
    auto m = parse_version_manifest(doc);
    ASSERT_FALSE(m.ok()) << doc;
    EXPECT_EQ(m.error().message, error) << doc;
  }
  EXPECT_FALSE(parse_version_manifest(manifest_with("") + " x").ok());
}

TEST(Manifest, FindEntryMatchesExactly) {
  // The near misses stand before the match, so a lookup by prefix or with trimmed blanks would
  // return `a` or `b`. Of two equal ids the first wins.
  auto m = parse_version_manifest(manifest_with(
      R"({"id":"26.1.0","type":"release","url":"a","sha1":"s","releaseTime":"r"},)"
      R"({"id":"26.1 ","type":"release","url":"b","sha1":"s","releaseTime":"r"},)"
      R"({"id":"26.1","type":"release","url":"first","sha1":"s","releaseTime":"r"},)"
      R"({"id":"26.1","type":"release","url":"second","sha1":"s","releaseTime":"r"})"));
  ASSERT_TRUE(m.ok());
  const ManifestEntry* e = find_manifest_entry(*m, "26.1");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->url, "first");
  EXPECT_EQ(find_manifest_entry(*m, "26.2"), nullptr);
  VersionManifest empty;
  EXPECT_EQ(find_manifest_entry(empty, "26.1"), nullptr);
}

TEST(VersionList, ListingRule) {
  // An id needs two or three numeric parts, the first at least 26. Leading zeros are fine (026
  // counts as 26), and the first part must fit 32 bits: 4294967295 passes, 4294967296 does not.
  const std::pair<const char*, bool> ids[] = {
      {"26.1", true},       {"26.1.2", true},     {"026.2", true},   {"4294967295.0", true},
      {"26", false},        {"26.1.1.1", false},  {"25.4", false},   {"1.21.5", false},
      {"26.1-rc1", false},  {"26..1", false},     {"26.", false},    {".26", false},
      {"4294967296.1", false}, {"99999999999999999999.1", false}, {"26.x", false},
      {"\xd9\xa2\xd9\xa6.1", false},  // Arabic-Indic digits
      {"", false},
  };
  for (const auto& [id, listed] : ids) EXPECT_EQ(is_listed_release(id, "release"), listed) << id;
  EXPECT_FALSE(is_listed_release("26.2", "snapshot"));
  EXPECT_FALSE(is_listed_release("26.2", "Release"));
}

}  // namespace
