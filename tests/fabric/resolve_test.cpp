// Fabric loader resolution against the fake meta service: the build chosen, the exact request
// paths, the cached profile body and the refusal of unsafe loader versions.
#include <filesystem>

#include <gtest/gtest.h>

#include "fabric/resolve.hpp"
#include "fake_versions.hpp"
#include "http/client.hpp"
#include "paths/data_folders.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using namespace fakes::versions;

namespace {

// Each test gets a new fixture object, and with it a new client, but the fake server and the
// isolated data folder are shared by the whole suite. SetUp therefore empties both, or requests
// and cached profiles of one test would show up in the next.
class FabricResolve : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { isolate_data_folder(); }
  void SetUp() override {
    clear_data_folder();
    server().reset();
  }
  static fakes::Server& server() { return fakes::shared(); }
  // Gives host and target joined without a scheme, in the order received, so a comparison with it
  // checks both the sequence and the absence of extra requests.
  std::vector<std::string> paths_requested() {
    std::vector<std::string> out;
    for (const auto& r : server().requests()) out.push_back(r.host + r.target);
    return out;
  }
  // Repeats the naming scheme of the resolver's cache, e.g. fabric-26.1-0.16.14.json. A change of
  // that scheme has to be made here too.
  static fs::path cached(const std::string& game, const std::string& loader) {
    return paths::cache_dir() / ("fabric-" + game + "-" + loader + ".json");
  }
  std::shared_ptr<http::Client> client_ = http::build_client();
};

TEST_F(FabricResolve, PicksAStableBuildAndFetchesItsProfile) {
  struct Case {
    std::vector<std::pair<std::string, bool>> builds;
    std::string picked;
  } cases[] = {
      {{{"0.17.0", false}, {"0.16.14", true}, {"0.16.13", true}}, "0.16.14"},
      {{{"0.17.1", false}, {"0.17.0", false}}, "0.17.1"},
  };
  for (const Case& c : cases) {
    // Clears the log of the previous case, since the exact request list is compared below. The
    // data folder isn't cleared, but the two picked versions give different cache names.
    server().reset();
    serve_fabric(server(), "26.1", fabric_loader_list("26.1", c.builds), c.picked, fabric_profile("26.1", c.picked));
    auto r = run(fabric::resolve_fabric(client_, "26.1"));
    ASSERT_TRUE(r.ok()) << lib::fmt_command_error(r.error());
    EXPECT_EQ(r->loader_version, c.picked);
    EXPECT_EQ(r->profile.main_class, "net.fabricmc.loader.impl.launch.knot.KnotClient");
    EXPECT_EQ(r->profile.libraries.size(), 5u);
    // The list must be asked for first, because the profile path contains the version picked from
    // it.
    EXPECT_EQ(paths_requested(), (std::vector<std::string>{"meta.fabricmc.net/v2/versions/loader/26.1",
                                                           "meta.fabricmc.net/v2/versions/loader/26.1/" + c.picked +
                                                               "/profile/json"}));
    // The cached copy is the served body byte for byte, not a profile written out again after
    // parsing.
    EXPECT_EQ(*util::read_file(cached("26.1", c.picked)), fabric_profile("26.1", c.picked));
  }
}

TEST_F(FabricResolve, EntryWithoutStableFlagIsNotStable) {
  // The first entry is newer but has no flag, so 0.17.2 is picked. The unknown "extra" field must
  // not upset the reading.
  serve_fabric(server(), "26.1.1", R"([{"loader":{"version":"0.18.0"},"extra":1},{"loader":{"version":"0.17.2","stable":true}}])",
               "0.17.2", fabric_profile("26.1.1", "0.17.2"));
  auto r = run(fabric::pick_loader(client_, "26.1.1"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, "0.17.2");
}

TEST_F(FabricResolve, EmptyAndUnreadableLists) {
  // A well-formed empty list is an answer in itself: it gives a state error naming the game
  // version, not a network error.
  server().serve(kFabricMetaHost, "/v2/versions/loader/26.3", fakes::Reply::ok("[]"));
  auto empty = run(fabric::resolve_fabric(client_, "26.3"));
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(empty.error().message, "Fabric Loader is not available for 26.3 yet");

  // An entry without a version makes the whole list unreadable, which is reported as a decoding
  // failure.
  server().serve(kFabricMetaHost, "/v2/versions/loader/26.4", fakes::Reply::ok(R"([{"loader":{"stable":true}}])"));
  auto bad = run(fabric::resolve_fabric(client_, "26.4"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(lib::fmt_command_error(bad.error()), "Network error: error decoding response body");

  auto missing = run(fabric::resolve_fabric(client_, "26.5"));  // no route: 404
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, lib::ErrorKind::http);
  // A count of one shows that a 404 isn't retried.
  EXPECT_EQ(server().count(kFabricMetaHost, "/v2/versions/loader/26.5"), 1u);
}

TEST_F(FabricResolve, ProfileWithoutMainClassFailsButIsCached) {
  // Valid JSON that lacks a required field. The body is cached although parsing it fails, so the
  // copy on disk is no proof of a usable profile.
  const std::string body = R"({"id":"fabric-loader-0.16.14-26.1","inheritsFrom":"26.1","libraries":[]})";
  serve_fabric(server(), "26.1", fabric_loader_list("26.1", {{"0.16.14", true}}), "0.16.14", body);
  auto r = run(fabric::resolve_fabric(client_, "26.1"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::json);
  EXPECT_EQ(r.error().message, "missing field `mainClass`");
  EXPECT_EQ(*util::read_file(cached("26.1", "0.16.14")), body);

  // A later good answer replaces the copy.
  serve_fabric(server(), "26.1", fabric_loader_list("26.1", {{"0.16.14", true}}), "0.16.14",
               fabric_profile("26.1", "0.16.14"));
  ASSERT_TRUE(run(fabric::resolve_fabric(client_, "26.1")).ok());
  EXPECT_EQ(*util::read_file(cached("26.1", "0.16.14")), fabric_profile("26.1", "0.16.14"));
}

TEST_F(FabricResolve, UnsafeLoaderVersionIsRefusedBeforeAnyProfileRequest) {
  // These cover path separators of both kinds, a colon, a query mark, the empty text and the
  // parent folder name.
  const char* versions[] = {"0.16/../../../x", "0.16\\x", "a:b", "0.16?x=1", "", ".."};
  for (const char* v : versions) {
    server().reset();
    // The list names the unsafe version, while the profile is served for 0.16.14 only. The refusal
    // has to come from the version text itself.
    serve_fabric(server(), "26.1", fabric_loader_list("26.1", {{v, true}}), "0.16.14", fabric_profile("26.1", "0.16.14"));
    auto r = run(fabric::resolve_fabric(client_, "26.1"));
    ASSERT_FALSE(r.ok()) << v;
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state) << v;
    EXPECT_NE(r.error().message.find("can't be used safely"), std::string::npos) << r.error().message;
    EXPECT_EQ(paths_requested(), std::vector<std::string>{"meta.fabricmc.net/v2/versions/loader/26.1"}) << v;
  }
  // Checked once after the loop: nothing clears the folder between versions, so a file left by one
  // of them would be found here. A folder that was never made is as good as an empty one.
  std::error_code ec;
  EXPECT_FALSE(fs::exists(paths::cache_dir(), ec) && !fs::is_empty(paths::cache_dir(), ec));
}

TEST_F(FabricResolve, CacheFolderThatCannotBeMadeDoesNotFailTheResolution) {
  fs::create_directories(paths::cache_dir().parent_path());
  // A plain file now stands where the cache folder belongs, so the folder can't be created.
  // Caching is best effort, and the resolution must still succeed.
  ASSERT_TRUE(util::write_file_atomic(paths::cache_dir(), "not a folder").ok());
  serve_fabric(server(), "26.1", fabric_loader_list("26.1", {{"0.16.14", true}}), "0.16.14",
               fabric_profile("26.1", "0.16.14"));
  auto r = run(fabric::resolve_fabric(client_, "26.1"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->loader_version, "0.16.14");
}

TEST_F(FabricResolve, RedirectToAnotherHostIsRefused) {
  server().serve(kFabricMetaHost, "/v2/versions/loader/26.1", fakes::Reply::redirect(301, "https://meta.example/list"));
  // The other host would give a perfectly good list, so a client that followed the redirect would
  // succeed and fail this test.
  server().serve("meta.example", "/list", fakes::Reply::ok(fabric_loader_list("26.1", {{"0.16.14", true}})));
  auto r = run(fabric::resolve_fabric(client_, "26.1"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
  EXPECT_NE(r.error().message.find("was redirected to https://meta.example/list"), std::string::npos);
}

}  // namespace
