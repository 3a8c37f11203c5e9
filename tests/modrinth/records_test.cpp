// Modrinth records, request addresses, the search cache and the small list operations.
#include <gtest/gtest.h>

#include "drop_ids.hpp"
#include "modrinth/mod_commands.hpp"
#include "modrinth/address.hpp"
#include "modrinth/api.hpp"
#include "modrinth/records.hpp"
#include "modrinth/search_cache.hpp"

namespace {

using namespace modrinth;

// Calls the Modrinth decoders, address builders, search cache and list helpers directly with
// literal input and compares the results, so no server takes part. JSON bodies go through
// decode_versions, decode_search or decode_projects, and the tests read either the records or the
// error text. The cache tests pass in their own time points, so ages are exact and nothing sleeps.
// version_json supplies a body with one version and one file: extra_file lands inside the file
// object and extra_version inside the version object, so a text given for either must begin with a
// comma.
std::string version_json(const std::string& extra_file = "", const std::string& extra_version = "") {
  return R"([{"id":"v1","version_number":"1.0","version_type":"release","files":[{"url":"https://cdn.modrinth.com/a",)"
         R"("filename":"a.jar","hashes":{"sha1":"x","sha512":"y"},"size":5)" +
         extra_file + "}]" + extra_version + "}]";
}

TEST(ModrinthRecords, VersionDefaultsAndSkippedKeys) {
  auto v = decode_versions(version_json());
  ASSERT_TRUE(v.ok()) << v.error().message;
  ASSERT_EQ(v->size(), 1u);
  const Version& x = v->front();
  EXPECT_EQ(x.version_number, "1.0");
  // The body has no dependencies, date_published, project_id or primary key, so these checks fix
  // what a missing key decodes to: an empty list, empty strings and false. None of them may turn
  // into a "missing field" failure.
  EXPECT_TRUE(x.dependencies.empty());
  EXPECT_EQ(x.date_published, "");
  EXPECT_EQ(x.project_id, "");
  ASSERT_EQ(x.files.size(), 1u);
  EXPECT_FALSE(x.files[0].primary);
  EXPECT_EQ(x.files[0].hashes.sha512, "y");
  EXPECT_EQ(x.files[0].size, 5u);
}

TEST(ModrinthRecords, DecodeFailuresTable) {
  // message_part is looked for inside the error text, so the words around it are free to change.
  // An empty part is found in every string, which leaves the "[{" case asking just for some
  // message.
  struct Case {
    std::string body;
    std::string message_part;
  };
  // The two size cases swap the eight characters "size":5 for another value. The offset found in
  // one version_json() fits the other because both calls build the same text. With -1 and 1.5
  // refused, a size has to be a whole number that is not negative.
  const std::vector<Case> cases = {
      {version_json("", R"(,"dependencies":null)"), "invalid type: null"},
      {R"([{"version_number":"1","version_type":"release","files":[{"url":"u","filename":"f","hashes":{"sha1":"x"},"size":1}]}])",
       "missing field `sha512`"},
      {R"([{"version_number":"1","version_type":"release","files":[{"url":"u","url":"v","filename":"f","hashes":{"sha512":"x"},"size":1}]}])",
       "duplicate field `url`"},
      {version_json().replace(version_json().find("\"size\":5"), 8, "\"size\":-1"), "invalid"},
      {version_json().replace(version_json().find("\"size\":5"), 8, "\"size\":1.5"), "invalid"},
      {R"([{"version_type":"release","files":[]}])", "missing field `version_number`"},
      {"[{", ""},
      {R"({"hits":[]})", "missing field `total_hits`"},
  };
  for (const Case& c : cases) {
    // The first character picks the decoder: a body starting with '{' is a search answer, and one
    // starting with '[' is a version list. A new case must keep to this or it is tested against
    // the wrong decoder.
    bool search = c.body.front() == '{';
    // A body that decodes without error gives an empty message, and the check for emptiness below
    // then reports it as a failure.
    std::string message = search ? (decode_search(c.body).ok() ? "" : decode_search(c.body).error().message)
                                 : (decode_versions(c.body).ok() ? "" : decode_versions(c.body).error().message);
    EXPECT_FALSE(message.empty()) << c.body;
    EXPECT_NE(message.find(c.message_part), std::string::npos) << c.body << " -> " << message;
  }
}

TEST(ModrinthRecords, DependenciesAndTypes) {
  auto v = decode_versions(version_json(
      R"(,"primary":true)",
      R"(,"version_type":"beta","dependencies":[{"project_id":null,"dependency_type":"required"},{"dependency_type":"optional"},{"project_id":"P","dependency_type":"required"}])"));
  // "version_type" given twice in one object is refused.
  EXPECT_FALSE(v.ok());
  auto w = decode_versions(
      R"([{"version_number":"2","version_type":"beta","files":[],"dependencies":[{"project_id":null,"dependency_type":"required"},{"dependency_type":"optional"},{"project_id":"P","dependency_type":"required","version_id":"q"}],"date_published":"2026-01-01T00:00:00Z","project_id":"X"}])");
  ASSERT_TRUE(w.ok()) << w.error().message;
  const Version& x = w->front();
  EXPECT_EQ(x.version_type, "beta");
  ASSERT_EQ(x.dependencies.size(), 3u);
  // A null project_id and a missing one both decode to no value. The entries themselves stay in
  // the list, which is why the size above is 3 and not 1.
  EXPECT_FALSE(x.dependencies[0].project_id);
  EXPECT_FALSE(x.dependencies[1].project_id);
  EXPECT_EQ(x.dependencies[2].project_id, "P");
  EXPECT_EQ(x.project_id, "X");
}

TEST(ModrinthRecords, SearchHitsAndPositionalForm) {
  // The first hit is an object with an unknown key, color, and no downloads. The second is an
  // array read by position: project_id, slug, title, description, icon_url, downloads.
  auto r = decode_search(
      R"({"hits":[{"project_id":"p","slug":"s","title":"T","description":"D","icon_url":null,"color":1},)"
      R"(["p2","s2","T2","D2","https://cdn.modrinth.com/i.png",7]],"total_hits":12,"offset":0})");
  ASSERT_TRUE(r.ok()) << r.error().message;
  ASSERT_EQ(r->hits.size(), 2u);
  EXPECT_EQ(r->hits[0].downloads, 0u);
  EXPECT_FALSE(r->hits[0].icon_url);
  EXPECT_EQ(r->hits[1].icon_url, "https://cdn.modrinth.com/i.png");
  EXPECT_EQ(r->hits[1].downloads, 7u);
  EXPECT_EQ(r->total_hits, 12u);
  // Writing a hit back gives a fixed key order. A missing icon is written as null instead of being
  // left out, downloads appears with its default 0, and the unknown color is gone.
  EXPECT_EQ(util::json::dump_compact(to_json(r->hits[0])),
            R"({"project_id":"p","slug":"s","title":"T","description":"D","icon_url":null,"downloads":0})");
  // Too many positional values, or a required one left off, fails.
  EXPECT_FALSE(decode_search(R"({"hits":[["p","s","T","D",null,1,2]],"total_hits":1})").ok());
  // Three values stop before description, which is required. The next line has four and passes,
  // because icon_url and downloads may be left off the end.
  EXPECT_FALSE(decode_search(R"({"hits":[["p","s","T"]],"total_hits":1})").ok());
  EXPECT_TRUE(decode_search(R"({"hits":[["p","s","T","D"]],"total_hits":1})").ok());
  EXPECT_TRUE(decode_search(R"({"hits":[],"total_hits":0})").ok());
  auto projects = decode_projects(R"([{"id":"a","slug":"b","title":"c","body":"x"}])");
  ASSERT_TRUE(projects.ok());
  EXPECT_EQ(projects->front(), (Project{"a", "b", "c"}));
}

TEST(ModrinthRecords, SearchHitArgumentReader) {
  // Returns the reader's refusal, so a false result means the hit was accepted. The parse result
  // is used unchecked, so the text given must be valid JSON even where the record is wrong.
  auto check = [](std::string_view text) {
    auto doc = util::json::Document::parse(text);
    return modrinth::read_record_search_hit(doc->root()).refusal;
  };
  EXPECT_FALSE(check(R"({"project_id":"p","slug":"s","title":"T","description":"D"})"));
  EXPECT_FALSE(check(R"({"project_id":"p","slug":"s","title":"T","description":"D","icon_url":null,"downloads":3})"));
  EXPECT_EQ(check(R"({"project_id":"p","title":"T","description":"D"})"), "missing field `slug`");
  EXPECT_TRUE(check(R"({"project_id":"p","slug":5,"title":"T","description":"D"})"));
  EXPECT_TRUE(check(R"("sodium")"));
}

TEST(ModrinthAddresses, ExamplesByteExact) {
  EXPECT_EQ(projects_url({"a", "b"}), "https://api.modrinth.com/v2/projects?ids=%5B%22a%22%2C%22b%22%5D");
  // A space in the query becomes a plus sign, and the category adds a fourth facet after project
  // type, loader and version. Each facet has its own inner list, which Modrinth combines as AND.
  auto s = search_url(fakes::drop("26.1"), "sodium extra", search_index("relevance"), std::string("optimization"), 40);
  EXPECT_EQ(s,
            "https://api.modrinth.com/v2/search?query=sodium+extra&facets=%5B%5B%22project_type%3Amod%22%5D%2C%5B%22"
            "categories%3Afabric%22%5D%2C%5B%22versions%3A26.1%22%5D%2C%5B%22categories%3Aoptimization%22%5D%5D&"
            "index=relevance&limit=20&offset=40");
  auto v = versions_url("sodium", fakes::drop("26.1.2"));
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v,
            "https://api.modrinth.com/v2/project/sodium/version?game_versions=%5B%2226.1.2%22%5D&loaders=%5B%22fabric%22%5D");
}

TEST(ModrinthAddresses, OutsideTextCannotBreakOut) {
  // An id with a quotation mark is escaped inside the JSON array, then percent-encoded.
  EXPECT_EQ(projects_url({"a\"b"}), "https://api.modrinth.com/v2/projects?ids=%5B%22a%5C%22b%22%5D");
  // A slug becomes one path segment.
  auto v = versions_url("../x/y?z#", fakes::drop("26.1"));
  ASSERT_TRUE(v.ok());
  // Cutting at the first '?' works because the slug's own question mark has become %3F. The
  // slashes and the '#' are encoded too, so the project part stays a single segment.
  EXPECT_EQ(v->substr(0, v->find('?')), "https://api.modrinth.com/v2/project/..%2Fx%2Fy%3Fz%23/version");
  // A segment of exactly two dots has the dots encoded as well, while the leading dots of ..%2Fx
  // above stay as they are.
  EXPECT_EQ(path_segment(".."), "%2E%2E");
  // An empty project is refused before anything is sent.
  auto none = versions_url("", fakes::drop("26.1"));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "bad version url: no project given");
}

TEST(ModrinthAddresses, CategoryRuleSortMappingAndEdges) {
  // plain, with no category, is the yardstick. An empty category, or one with a space, a non-ASCII
  // letter or a quotation mark, must give the very same address: it is left out, not escaped.
  auto plain = search_url(fakes::drop("26.1"), "", "downloads", std::nullopt, 0);
  auto empty = search_url(fakes::drop("26.1"), "", "downloads", std::string(), 0);
  auto spaced = search_url(fakes::drop("26.1"), "", "downloads", std::string("two words"), 0);
  auto accented = search_url(fakes::drop("26.1"), "", "downloads", std::string("caf\xc3\xa9"), 0);
  auto quoted = search_url(fakes::drop("26.1"), "", "downloads", std::string("a\"]"), 0);
  EXPECT_EQ(plain, empty);
  EXPECT_EQ(plain, spaced);
  EXPECT_EQ(plain, accented);
  EXPECT_EQ(plain, quoted);
  EXPECT_NE(plain.find("search?query=&facets="), std::string::npos);
  EXPECT_NE(plain.find("&offset=0"), std::string::npos);
  // 4294967295 is the largest 32-bit unsigned value and must be written out in full, without
  // wrapping or turning negative.
  auto max = search_url(fakes::drop("26.1"), "", "downloads", std::nullopt, 4294967295u);
  EXPECT_NE(max.find("&offset=4294967295"), std::string::npos);
  // Matching is exact, so "Relevance" with a capital falls back to "downloads" just as an empty or
  // unknown name does.
  for (std::string s : std::vector<std::string>{"Relevance", "", "stars", "downloads"}) EXPECT_EQ(search_index(s), "downloads") << s;
  for (std::string s : std::vector<std::string>{"relevance", "follows", "newest", "updated"}) EXPECT_EQ(search_index(s), s);
  // Keys: no category and the empty category share one; a refused category has its own.
  EXPECT_EQ(search_key("26.1", "sodium", "relevance", "", 0), std::string("26.1\x01sodium\x01relevance\x01\x01") + "0");
  EXPECT_NE(search_key("26.1", "", "downloads", "two words", 0), search_key("26.1", "", "downloads", "", 0));
}

TEST(ModrinthSearchCache, FreshnessAndBound) {
  SearchCache cache;
  using namespace std::chrono;
  auto t0 = SearchCache::Clock::time_point(hours(1));
  SearchResponse page{{SearchHit{"p", "s", "T", "D", std::nullopt, 1}}, 9};
  cache.store("k", t0, page);
  // An entry is fresh for less than 300 seconds: at 299.9 it is still found, at exactly 300 it is
  // not.
  EXPECT_EQ(cache.lookup("k", t0 + milliseconds(299'900)), page);
  EXPECT_FALSE(cache.lookup("k", t0 + seconds(300)));
  EXPECT_FALSE(cache.lookup("other", t0));

  SearchCache full;
  // 63 entries and "new" make 64, which still fit. One more store empties the cache before adding
  // its own page, so the size falls to 1 instead of staying at 64.
  for (int i = 0; i < 63; ++i) full.store("k" + std::to_string(i), t0, page);
  full.store("new", t0, page);
  EXPECT_EQ(full.size(), 64u);
  full.store("newer", t0, page);
  EXPECT_EQ(full.size(), 1u);
  EXPECT_TRUE(full.lookup("newer", t0));

  // A store sweeps stale entries first.
  SearchCache sweep;
  sweep.store("old", t0, page);
  // At this store "old" is 301 seconds old and is removed, so the one entry left is "young".
  sweep.store("young", t0 + seconds(301), page);
  EXPECT_EQ(sweep.size(), 1u);
}

TEST(ModrinthLists, AddToRequiresAndPushUnique) {
  std::vector<settings::ExtraMod> mods(2);
  mods[0].slug = "a";
  mods[1].slug = "a";
  // No slug and an unknown slug both leave the list untouched.
  add_to_requires(mods, std::nullopt, "x");
  add_to_requires(mods, std::string("zzz"), "x");
  EXPECT_TRUE(mods[0].requires_.empty());
  add_to_requires(mods, std::string("a"), "x");
  // The second identical call adds nothing, and of two mods with the same slug the first alone is
  // changed.
  add_to_requires(mods, std::string("a"), "x");
  EXPECT_EQ(mods[0].requires_, std::vector<std::string>{"x"});
  EXPECT_TRUE(mods[1].requires_.empty());

  std::vector<std::string> list;
  // An empty string is never added, so the final list starts with "a".
  push_unique(list, "");
  push_unique(list, "a");
  push_unique(list, "a");
  push_unique(list, "b");
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
