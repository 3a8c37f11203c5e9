// The gallery pages, the ETag image cache and its tidying, and adopting a gallery cape.
#include <gtest/gtest.h>

#include <chrono>

#include "capes/capes.hpp"
#include "cape_fixture.hpp"
#include "test_state.hpp"

namespace {

namespace fs = std::filesystem;
using capetest::base64;
using capetest::CapeFlow;
using capetest::server;
using capetest::sheet;
using capetest::STEVE;
using fakes::capes::Endpoint;
using fakes::capes::SERVICE_HOST;

// A player id in its normalised form, 32 lower-case hex digits without dashes, as it appears in
// request paths and cache file names.
const std::string ALEX = "aaaaaaaabbbbccccddddeeeeeeeeeeee";
// Takes a single digit: 31 ones and the digit make the 32 characters of an id, while 10 would make
// 33.
std::string player(int i) { return std::string(31, '1') + std::to_string(i); }

// Covers the range of the page size and the two ways a page can fail: a reply that doesn't hold up
// and a service that isn't there.
TEST_F(CapeFlow, GalleryPagesAndLimits) {
  for (int i = 0; i < 3; ++i)
    product->set_cape(player(i), {.name = "p" + std::to_string(i), .png = sheet(), .shared = true, .shared_at = 100 + i});
  // The ordered type keeps the members as they came, so the dump below checks their order too.
  nlohmann::ordered_json page =
      nlohmann::ordered_json::parse(call("cape_gallery", {{"offset", 1}, {"limit", 0}}).body);
  EXPECT_EQ(page["total"], 3);
  ASSERT_EQ(page["capes"].size(), 1u);
  // With offset 1 the page starts at the middle one of three capes, which is p1 whether the newest
  // or the oldest comes first.
  EXPECT_EQ(page["capes"][0].dump(), R"({"id":")" + player(1) + R"(","name":"p1","shared_at":101})");
  // The limit is brought into range before the request is sent: 0 becomes 1 here, and 1000 becomes
  // 60 below.
  EXPECT_EQ(server().requests(SERVICE_HOST, "/v1/capes/gallery").back().query(), "offset=1&limit=1");
  call("cape_gallery", {{"offset", 0}, {"limit", 1000}});
  EXPECT_EQ(server().requests(SERVICE_HOST, "/v1/capes/gallery").back().query(), "offset=0&limit=60");

  // The entry has the expected members, but "x" is no player id, and the call fails with kind
  // "http" instead of handing the entry on.
  product->script(Endpoint::gallery,
                  {fakes::Reply::json({{"total", 1}, {"capes", {{{"id", "x"}, {"name", "n"}, {"shared_at", 1}}}}})});
  EXPECT_EQ(body(call("cape_gallery", {{"offset", 0}, {"limit", 24}}))["kind"], "http");
  product->script(Endpoint::gallery, {fakes::Reply::status_only(502)});
  EXPECT_EQ(body(call("cape_gallery", {{"offset", 0}, {"limit", 24}}))["message"],
            "Couldn't reach the Ostrel service — try again in a moment.");
}

// Follows one picture through the cache: a plain fetch stores the image and its tag, the next one
// sends the tag and gets a 304, a changed picture replaces the image, and a lost connection falls
// back on what is stored.
TEST_F(CapeFlow, GalleryImagesAreCachedAndRevalidated) {
  product->set_cape(ALEX, {.name = "Alex", .png = sheet(128, 64), .shared = true, .etag = "\"v1\""});
  std::string url = "data:image/png;base64," + base64(sheet(128, 64));
  // The dashed, upper-case id is normalised first, so the request path and both cache files use
  // the ALEX form, and the second call finds them.
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"}})), url);
  auto first = server().requests(SERVICE_HOST, "/v1/cape/" + ALEX);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(first[0].header("if-none-match"));
  fs::path png = capes::gallery_cache_dir() / (ALEX + ".png");
  fs::path etag = capes::gallery_cache_dir() / (ALEX + ".etag");
  EXPECT_EQ(support::read(etag), "\"v1\"");
  auto written = fs::last_write_time(png);

  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", ALEX}})), url);
  auto second = server().requests(SERVICE_HOST, "/v1/cape/" + ALEX);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1].header("if-none-match"), "\"v1\"");
  EXPECT_EQ(fs::last_write_time(png), written);  // the 304 left the files alone

  // A new picture answered without an ETag: the old tag goes, so the next fetch is unconditional.
  std::string changed = "data:image/png;base64," + base64(sheet(64, 32, 5));
  product->set_cape(ALEX, {.name = "Alex", .png = sheet(64, 32, 5), .shared = true});
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", ALEX}})), changed);
  EXPECT_FALSE(fs::exists(etag));

  // A well-formed id without a cape and a malformed id get different sentences.
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", std::string(32, 'd')}}))["message"],
            "That cape isn't there any more.");
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", "nope"}}))["message"], "That isn't a player id.");

  // The service is gone (the client may try a dropped connection twice): the cached picture is
  // still shown; an uncached one is not.
  product->script(Endpoint::read, std::vector<fakes::Reply>(8, fakes::Reply::dropped()));
  // The picture shown is the changed one, since the last successful fetch had replaced the first.
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", ALEX}})), changed);
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", std::string(32, 'c')}}))["message"],
            "Couldn't reach the Ostrel service — try again in a moment.");
}

TEST_F(CapeFlow, GalleryImagesAreCheckedBeforeTheyAreCached) {
  // These bytes arrive with a tag. Stored unchecked, they would be confirmed by a later 304 and
  // shown again and again.
  product->set_cape(ALEX, {.name = "Alex", .png = "<html>not a cape</html>", .shared = true, .etag = "\"x\""});
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", ALEX}}))["message"], "That cape is unreadable.");
  EXPECT_FALSE(fs::exists(capes::gallery_cache_dir() / (ALEX + ".png")));
  // The service did answer this time, so the sentence differs from the one for a dropped
  // connection.
  product->script(Endpoint::read, {fakes::Reply::status_only(500)});
  EXPECT_EQ(body(call("cape_gallery_image", {{"uuid", ALEX}}))["message"],
            "Couldn't load that cape — try again in a moment.");
}

TEST_F(CapeFlow, APageRequestTidiesImagesOlderThanThirtyDays) {
  fs::path dir = capes::gallery_cache_dir();
  // The file clock is the one last_write_time works with, so the dates set here compare directly.
  // 31 and 29 days lie on either side of the limit.
  auto now = fs::file_time_type::clock::now();
  support::write(dir / "old.png", "x");
  fs::last_write_time(dir / "old.png", now - std::chrono::hours(24 * 31));
  support::write(dir / "recent.png", "x");
  fs::last_write_time(dir / "recent.png", now - std::chrono::hours(24 * 29));
  // A file dated ahead of the clock has a negative age, which must not be mistaken for a very
  // large one.
  support::write(dir / "future.png", "x");
  fs::last_write_time(dir / "future.png", now + std::chrono::hours(24));
  // The checks follow at once, so the tidying has to be finished when the call returns.
  call("cape_gallery", {{"offset", 0}, {"limit", 24}});
  EXPECT_FALSE(fs::exists(dir / "old.png"));
  EXPECT_TRUE(fs::exists(dir / "recent.png"));
  EXPECT_TRUE(fs::exists(dir / "future.png"));
}

TEST_F(CapeFlow, AdoptUploadsTheGalleryCape) {
  product->set_cape(ALEX, {.name = "Alex", .png = sheet(256, 128, 3), .shared = true});
  // Adopting fetches ALEX's picture and uploads it as Steve's own cape, with the bytes unchanged.
  lib::Outcome o = call("cape_adopt", {{"uuid", ALEX}});
  ASSERT_TRUE(o.resolved) << o.body;
  EXPECT_EQ(product->cape(STEVE)->png, sheet(256, 128, 3));

  EXPECT_EQ(body(call("cape_adopt", {{"uuid", std::string(32, 'e')}}))["message"],
            "That cape isn't in the gallery any more.");
  // The sheet rule holds for a picture from the gallery just as for one the player made.
  product->set_cape(ALEX, {.name = "Alex", .png = sheet(64, 64), .shared = true});
  EXPECT_EQ(body(call("cape_adopt", {{"uuid", ALEX}}))["message"],
            "A cape has to be twice as wide as it is tall — 64×32, 128×64, 256×128 or 512×256. This one is 64×64.");
  support::save({});
  // Clearing the log makes the count below cover this last call alone: without an account it fails
  // before any request goes out.
  server().clear_log();
  EXPECT_EQ(body(call("cape_adopt", {{"uuid", ALEX}}))["kind"], "auth");
  EXPECT_EQ(service_requests(), 0u);
}

}  // namespace
