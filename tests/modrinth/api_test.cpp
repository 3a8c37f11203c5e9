// The three requests against the fake Modrinth API: exact addresses, the search cache, retries.
#include <gtest/gtest.h>

#include "drop_ids.hpp"
#include "test_state.hpp"

#include "modrinth/api.hpp"
#include "modrinth/build_choice.hpp"
#include "modrinth/search_cache.hpp"
#include "test_env.hpp"

namespace {

using namespace modrinth;
namespace mr = fakes::modrinth;
using fakes::block_on;

// The server and the search cache outlive a single test, so both are emptied before each one.
// Without that, the request counts would include earlier traffic, and a search repeated from
// another test could be answered without any request.
class ModrinthApi : public ::testing::Test {
 protected:
  void SetUp() override {
    server.reset();
    fakes::test_state().subsystem<modrinth::SearchCache>().clear();
  }
  fakes::Server& server = modrinth_test::env();
  // GoogleTest builds a new fixture object for each test, so each test also starts with its own
  // client.
  std::shared_ptr<http::Client> client = http::build_client();
};

TEST_F(ModrinthApi, ExampleRequestsAppearByteExactInTheLog) {
  mr::FakeModrinth fake(server);
  fake.add(mr::project("sodium", "Sodium").with(mr::release("0.9.1", "26.1.2")));
  fake.add(mr::project("a", "A"));
  fake.add(mr::project("b", "B"));
  // The total of 31 is set apart from the single listed slug, which lets the test tell the
  // service's hit count from the number of hits on the page.
  fake.set_search("sodium extra", {"sodium"}, 31);

  auto projects = block_on(get_projects(client, {"a", "b"}));
  ASSERT_TRUE(projects.ok()) << projects.error().message;
  ASSERT_EQ(projects->size(), 2u);
  EXPECT_EQ((*projects)[0].slug, "a");
  // The offset of 40 goes out unchanged beside a page limit of 20, and the category becomes a
  // further facet after the project type, loader and game version.
  auto page = block_on(search(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), "sodium extra", "relevance", std::string("optimization"), 40));
  ASSERT_TRUE(page.ok()) << page.error().message;
  EXPECT_EQ(page->total_hits, 31u);
  ASSERT_EQ(page->hits.size(), 1u);
  EXPECT_EQ(page->hits[0].slug, "sodium");
  auto versions = block_on(get_project_versions(client, "sodium", fakes::drop("26.1.2")));
  ASSERT_TRUE(versions.ok()) << versions.error().message;
  ASSERT_EQ(versions->size(), 1u);
  EXPECT_EQ(versions->front().version_number, "0.9.1");
  EXPECT_EQ(versions->front().files.front().hashes.sha512, fake.file_of("sodium", "0.9.1").sha512);

  // The log holds the requests in call order, and the comparison covers encoding as well as
  // content. The id list travels as the JSON text ["a","b"] with brackets, quotes and commas
  // percent-encoded, while the space in the query becomes a plus sign. Reordering facets or
  // parameters would break this test even if the service answered the same.
  EXPECT_EQ(fake.api_log(),
            (std::vector<std::string>{
                "/v2/projects?ids=%5B%22a%22%2C%22b%22%5D",
                "/v2/search?query=sodium+extra&facets=%5B%5B%22project_type%3Amod%22%5D%2C%5B%22categories%3Afabric%22%5D"
                "%2C%5B%22versions%3A26.1%22%5D%2C%5B%22categories%3Aoptimization%22%5D%5D&index=relevance&limit=20&"
                "offset=40",
                "/v2/project/sodium/version?game_versions=%5B%2226.1.2%22%5D&loaders=%5B%22fabric%22%5D",
            }));
}

TEST_F(ModrinthApi, SearchCacheAnswersRepeatsAndNeverKeepsFailures) {
  mr::FakeModrinth fake(server);
  fake.add(mr::project("lithium", "Lithium"));
  fake.set_search("lithium", {"lithium"});
  auto first = block_on(search(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), "lithium", "Downloads", std::nullopt, 0));
  // Differs from the first search in the case of the sort order and in passing an empty category
  // where the first passes none. Both differences must vanish before the cache key is formed, or a
  // second request would show up in the log.
  auto second = block_on(search(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), "lithium", "downloads", std::string(), 0));
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(fake.api_log().size(), 1u);  // "Downloads" maps to "downloads": one entry, one request

  // Only one failure is scripted, so the next identical search gets a normal answer.
  fake.script_search({404});
  auto failed = block_on(search(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), "other", "downloads", std::nullopt, 0));
  EXPECT_FALSE(failed.ok());
  // Still just the lithium entry: the failed search left nothing behind.
  EXPECT_EQ(fakes::test_state().subsystem<modrinth::SearchCache>().size(), 1u);
  auto again = block_on(search(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), "other", "downloads", std::nullopt, 0));
  EXPECT_TRUE(again.ok());
  // One request for lithium, one for the failure and one for the repeat. Had the failure been
  // cached, the repeat would not have reached the server and the count would be two.
  EXPECT_EQ(fake.api_log().size(), 3u);
  // Empty query still sends the pair.
  (void)block_on(search(client, fakes::test_state().subsystem<modrinth::SearchCache>(), fakes::drop("26.1"), "", "newest", std::nullopt, 0));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // shows that the query parameter is sent even with no text in it.
  EXPECT_EQ(fake.api_log().back().rfind("/v2/search?query=&facets=", 0), 0u);
}

TEST_F(ModrinthApi, AttemptsBy404And503AndBadBodies) {
  mr::FakeModrinth fake(server);
  // Unknown project: the service's 404, one attempt.
  auto missing = block_on(get_project_versions(client, "no-such-mod", fakes::drop("26.1")));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, lib::ErrorKind::http);
  EXPECT_EQ(fake.api_log().size(), 1u);

  fake.add(mr::project("flaky", "Flaky").with(mr::release("1", "26.1")));
  server.clear_log();
  // One 503 for each attempt a single call makes. All three are used up, so the call fails and the
  // script is empty again for the next step.
  fake.script_versions("flaky", {503, 503, 503});
  auto down = block_on(get_project_versions(client, "flaky", fakes::drop("26.1")));
  ASSERT_FALSE(down.ok());
  EXPECT_EQ(down.error().kind, lib::ErrorKind::http);
  EXPECT_EQ(fake.api_log().size(), 3u);

  server.clear_log();
  // Two failures leave the third and last attempt to reach the real listing, so the call succeeds
  // with the same three log entries as the failed one.
  fake.script_versions("flaky", {503, 503});
  auto recovered = block_on(get_project_versions(client, "flaky", fakes::drop("26.1")));
  ASSERT_TRUE(recovered.ok());
  EXPECT_EQ(fake.api_log().size(), 3u);

  server.clear_log();
  server.serve(mr::kApiHost, "/v2/project/broken/version", fakes::Reply::ok("{not json", "application/json"));
  auto broken = block_on(get_project_versions(client, "broken", fakes::drop("26.1")));
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().kind, lib::ErrorKind::http);
  // A successful response whose body does not parse is not retried, unlike a 503, yet it is
  // reported under the same error kind.
  EXPECT_EQ(server.count(mr::kApiHost, "/v2/project/broken/version"), 1u);

  // A decoding failure carries the JSON reader's own words.
  struct BadBody {
    const char* body;
    const char* message;
  };
  // Each body is well-formed JSON with a different fault for the decoder: a required field left
  // out, a field given twice, and a number where a string belongs. The messages are compared
  // whole, so the wording is part of what callers can rely on.
  const BadBody bodies[] = {
      {R"([{"version_number":"1","version_type":"release","files":[{"url":"u","filename":"f.jar","hashes":{"sha1":"x"},"size":1}]}])",
       "Network error: error decoding response body: missing field `sha512`"},
      {R"([{"version_number":"1","version_number":"2"}])",
       "Network error: error decoding response body: duplicate field `version_number`"},
      {R"([{"version_number":1}])",
       "Network error: error decoding response body: invalid type: integer `1`, expected a string"},
  };
  for (const auto& b : bodies) {
    server.serve(mr::kApiHost, "/v2/project/odd/version", fakes::Reply::ok(b.body, "application/json"));
    auto odd = block_on(get_project_versions(client, "odd", fakes::drop("26.1")));
    ASSERT_FALSE(odd.ok()) << b.body;
    EXPECT_EQ(lib::fmt_command_error(odd.error()), b.message);
  }

  // An empty id list sends nothing.
  server.clear_log();
  // The log was cleared just before, so the empty log below proves that no request was made. The
  // result is a successful empty list, not an error.
  auto none = block_on(get_projects(client, {}));
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(fake.api_log().empty());
}

TEST_F(ModrinthApi, PickFabricBuildOnTheFake) {
  mr::FakeModrinth fake(server);
  fake.add(mr::project("m", "M")
               .with(mr::release("2.0-beta", "26.1").type("beta"))
               .with(mr::release("1.9", "26.1").requires_project("LIBID"))
               .with(mr::release("1.8", "26.1"))
               .with(mr::release("9.9", "26.2")));
  // The beta comes first in the listing but is passed over for the first release, 1.9. Version 9.9
  // is a release too, but belongs to 26.2 and must not be offered for 26.1.
  auto build = block_on(pick_fabric_build(client, "m", fakes::drop("26.1")));
  ASSERT_TRUE(build.ok()) << build.error().message;
  ASSERT_TRUE(build->has_value());
  EXPECT_EQ((*build)->pin.version_number, "1.9");
  EXPECT_EQ((*build)->pin.sha512, fake.file_of("m", "1.9").sha512);
  EXPECT_EQ((*build)->required_ids, std::vector<std::string>{"LIBID"});
  // No build for 26.1.1 is a successful result holding nothing, so callers must check both the
  // result and the optional inside it.
  auto none = block_on(pick_fabric_build(client, "m", fakes::drop("26.1.1")));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());

  mr::FakeProject off = mr::project("off", "Off").with(mr::release("1", "26.1"));
  // Host names ignore case, but the check compares the address as text, so this spelling of the
  // CDN host is refused. The error names the slug.
  off.versions[0].files[0].url = "https://CDN.modrinth.com/data/x/off-1.jar";
  fake.add(off);
  auto refused = block_on(pick_fabric_build(client, "off", fakes::drop("26.1")));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "off serves files off-CDN — refusing");

  mr::FakeProject digest = mr::project("nodigest", "No Digest").with(mr::release("1", "26.1"));
  digest.versions[0].files[0].sha512 = "";
  fake.add(digest);
  auto bad = block_on(pick_fabric_build(client, "nodigest", fakes::drop("26.1")));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "nodigest lists a file without a valid SHA-512 digest — refusing");
}

}  // namespace
