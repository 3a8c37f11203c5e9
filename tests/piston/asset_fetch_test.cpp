// The asset index against the fake publisher: fetch, verify, store, plan and presence test.
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "fake_versions.hpp"
#include "http/client.hpp"
#include "paths/data_folders.hpp"
#include "piston/asset_index.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using namespace fakes::versions;

namespace {

// Each test gets a new fixture object, and so its own client, but the fake server is one shared
// instance. SetUp therefore empties both the data folder and the server, or files and replies from
// one test would decide the outcome of the next.
class AssetFetch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { isolate_data_folder(); }
  void SetUp() override {
    clear_data_folder();
    server().reset();
  }
  static fakes::Server& server() { return fakes::shared(); }
  static piston::AssetIndexRef ref_of(const AssetSet& set) { return {set.id, set.index_sha1, set.index_url, 0}; }
  std::shared_ptr<http::Client> client_ = http::build_client();
};

TEST_F(AssetFetch, FetchesStoresAndPlansEveryEntry) {
  AssetSet set = serve_assets(server(), 3000, 25);
  ASSERT_LT(set.objects.size(), set.entries);  // some names share an object
  auto index = run(piston::fetch_asset_index(client_, ref_of(set)));
  ASSERT_TRUE(index.ok()) << lib::fmt_command_error(index.error());
  EXPECT_EQ(index->size(), 3000u);
  EXPECT_EQ(*util::read_file(paths::assets_dir() / "indexes" / "29.json"), set.index_body);

  // One item per object, names sharing it giving one, in the order of the hashes.
  auto plan = piston::asset_downloads(*index);
  // Three checks together prove that the plan matches the served objects one to one: the counts
  // are equal, the hashes rise strictly so none repeats, and each hash is found in the served set.
  ASSERT_EQ(plan->size(), set.objects.size());
  std::string previous;
  for (std::size_t i = 0; i < plan->size(); ++i) {
    const downloader::DownloadItem item = plan->at(i);
    // The file name of the target path is taken as the hash, and the URL, folder and digest are
    // then checked against it. A hash 01a2b3 must give 01/01a2b3 in both the address and the path.
    std::string hash = item.path.filename().string();
    EXPECT_LT(previous, hash);
    previous = hash;
    EXPECT_EQ(item.url, "https://resources.download.minecraft.net/" + hash.substr(0, 2) + "/" + hash);
    EXPECT_EQ(item.path, paths::assets_dir() / "objects" / hash.substr(0, 2) / hash);
    EXPECT_EQ(item.digest.kind, downloader::DigestKind::sha1);
    EXPECT_EQ(item.digest.hex, hash);
    // Fatal on failure because the lookup with at() on the next line would throw for an unknown
    // hash.
    ASSERT_TRUE(set.objects.count(hash));
    EXPECT_EQ(item.size, set.objects.at(hash).size());
    EXPECT_FALSE(item.verify_existing);
  }

  // Running the step again rewrites the index file with the same bytes.
  ASSERT_TRUE(run(piston::fetch_asset_index(client_, ref_of(set))).ok());
  EXPECT_EQ(*util::read_file(paths::assets_dir() / "indexes" / "29.json"), set.index_body);
}

TEST_F(AssetFetch, RefusesChangedBytesUnsafeIdsAndKeepsAnUnreadableIndex) {
  AssetSet set = serve_assets(server(), 10, 0);
  piston::AssetIndexRef changed = ref_of(set);
  // Changes one hex digit, 0 to 1 or anything else to 0, so the digest keeps its length and
  // alphabet but can't match the body.
  changed.sha1[0] = changed.sha1[0] == '0' ? '1' : '0';
  auto mismatch = run(piston::fetch_asset_index(client_, changed));
  ASSERT_FALSE(mismatch.ok());
  EXPECT_EQ(mismatch.error().kind, lib::ErrorKind::checksum);
  EXPECT_EQ(mismatch.error().item, set.index_url);
  // The folder is missing altogether, which shows that the digest is checked before anything is
  // written.
  EXPECT_FALSE(fs::exists(paths::assets_dir() / "indexes"));

  piston::AssetIndexRef unsafe = ref_of(set);
  // The digest and URL stay correct, so only the id can cause the refusal. Joined to the folder it
  // would give indexes/../29.json, a file outside indexes.
  unsafe.id = "../29";
  auto refused = run(piston::fetch_asset_index(client_, unsafe));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, lib::ErrorKind::state);
  EXPECT_FALSE(fs::exists(paths::assets_dir() / "indexes"));

  // A body that matches its digest but is not an index: written, then kind json.
  const std::string body = R"({"map_to_resources":false})";
  server().serve(kMetaHost, "/v1/packages/x/30.json", fakes::Reply::ok(body));
  // The digest is computed from this very body, so the checksum step passes and the failure comes
  // from parsing, which runs after the file is stored.
  piston::AssetIndexRef odd{"30", util::sha1_hex(body), fakes::Server::url(kMetaHost, "/v1/packages/x/30.json"), 0};
  auto unreadable = run(piston::fetch_asset_index(client_, odd));
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(lib::fmt_command_error(unreadable.error()), "Invalid data: missing field `objects`");
  EXPECT_EQ(*util::read_file(paths::assets_dir() / "indexes" / "30.json"), body);
}

TEST_F(AssetFetch, PlanSkipsShortAndUnsafeHashes) {
  // The escapes in this raw string belong to JSON, so the hash of b holds one backslash. Parsing
  // accepts all six entries; it is the plan that drops a for its length and b, c and d for their
  // characters. The entries e and f share a hash and become one item.
  auto index = piston::parse_asset_index(R"({"objects":{
    "a": {"hash": "0", "size": 1},
    "b": {"hash": "ab\\cd", "size": 1},
    "c": {"hash": "ab:cd", "size": 1},
    "d": {"hash": "\u00e9\u00e9aa", "size": 1},
    "e": {"hash": "01a2b3", "size": 9},
    "f": {"hash": "01a2b3", "size": 9}}})");
  ASSERT_TRUE(index.ok());
  auto plan = piston::asset_downloads(*index);
  ASSERT_EQ(plan->size(), 1u);
  EXPECT_EQ(plan->at(0).url, "https://resources.download.minecraft.net/01/01a2b3");
  EXPECT_EQ(plan->at(0).path, paths::assets_dir() / "objects" / "01" / "01a2b3");
  EXPECT_EQ(plan->at(0).size, 9u);
}

TEST_F(AssetFetch, PresenceSamplesEightObjects) {
  std::string doc = R"({"objects":{)";
  // Gives nine distinct hashes, 00ffee to 08ffee. Doubled braces are literal braces to fmt.
  for (int i = 0; i < 9; ++i) doc += (i ? "," : "") + fmt::format(R"("n{}":{{"hash":"{:02d}{}","size":1}})", i, i, "ffee");
  doc += "}}";
  auto index = piston::parse_asset_index(doc);
  ASSERT_TRUE(index.ok());
  EXPECT_FALSE(run(piston::assets_present(*index)));
  std::vector<std::string> order;
  for (std::size_t i = 0; i < index->size(); ++i) order.push_back(std::string((*index)[i].hash));
  // Stops one short, so eight of the nine objects exist. Their content is a single x, which has
  // the listed size of 1 but not the listed hash, so the presence test can't be hashing files.
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
    ASSERT_TRUE(util::write_file_atomic(piston::asset_object_path(order[i]), "x").ok());
  EXPECT_TRUE(run(piston::assets_present(*index)));  // only the ninth in the index's order is missing
  // Position 3 lies within the eight objects sampled, so this one missing file is enough to turn
  // the answer.
  fs::remove(piston::asset_object_path(order[3]));
  EXPECT_FALSE(run(piston::assets_present(*index)));

  // An index without objects has nothing to miss, so it counts as present and plans no downloads.
  piston::AssetIndex empty;
  EXPECT_TRUE(run(piston::assets_present(empty)));
  EXPECT_EQ(piston::asset_downloads(empty)->size(), 0u);
}

TEST_F(AssetFetch, PlanDownloadsEveryObjectOnceAndThePresenceTestThenPasses) {
  AssetSet set = serve_assets(server(), 2500, 10);
  auto index = run(piston::fetch_asset_index(client_, ref_of(set)));
  ASSERT_TRUE(index.ok());
  EXPECT_FALSE(run(piston::assets_present(*index)));
  auto progress = std::make_shared<downloader::ProgressSink>([](downloader::SetupProgress) {});
  auto done = run(downloader::download_all(piston::asset_downloads(*index), progress, client_, "assets"));
  ASSERT_TRUE(done.ok()) << lib::fmt_command_error(done.error());
  for (const auto& [hash, bytes] : set.objects) EXPECT_EQ(*util::read_file(piston::asset_object_path(hash)), bytes);
  EXPECT_TRUE(run(piston::assets_present(*index)));
  std::size_t object_requests = 0;
  // The log also holds the request for the index itself, so only requests to the object host are
  // counted.
  for (const auto& r : server().requests())
    if (r.host == kAssetHost) ++object_requests;
  EXPECT_EQ(object_requests, set.objects.size());  // names sharing an object fetch it once
}

}  // namespace
