// cape_upload, cape_status, cape_share and cape_remove with the session scheme.
#include <gtest/gtest.h>

#include "cape_fixture.hpp"
#include "http/session.hpp"
#include "test_state.hpp"

namespace {

using capetest::base64;
using capetest::CapeFlow;
using capetest::server;
using capetest::sheet;
using capetest::STEVE;
using fakes::capes::Endpoint;
using fakes::capes::SERVICE_HOST;

TEST_F(CapeFlow, UploadSignsInOnceAndSendsTheSheet) {
  lib::Outcome o = call("cape_upload", {{"pngBase64", base64(sheet())}});
  ASSERT_TRUE(o.resolved) << o.body;
  EXPECT_EQ(o.body, "null");
  // The stored bytes equal the decoded sheet, so the PNG goes out as raw bytes and not as base64
  // text.
  EXPECT_EQ(product->cape(STEVE)->png, sheet());
  auto uploads = server().requests(SERVICE_HOST, "/v1/cape");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].header("content-type"), "image/png");
  // rfind with position 0 can match only at the start, so this is a prefix test: the request
  // carries a session and not the Minecraft token.
  EXPECT_EQ(uploads[0].header("x-brunde-session")->rfind("sess-", 0), 0u);
}

TEST_F(CapeFlow, AStaleSessionIsRenewedOnce) {
  ASSERT_TRUE(call("cape_upload", {{"pngBase64", base64(sheet())}}).resolved);
  product->revoke_sessions();
  // Drops the first upload's requests, so the counts below belong to the second call alone.
  server().clear_log();
  lib::Outcome o = call("cape_upload", {{"pngBase64", base64(sheet(128, 64))}});
  ASSERT_TRUE(o.resolved) << o.body;
  // The first of the two meets the revoked session, the second repeats the upload with a new one.
  // The single challenge shows that one sign-in was enough.
  EXPECT_EQ(server().count(SERVICE_HOST, "/v1/cape"), 2u);
  EXPECT_EQ(server().count(SERVICE_HOST, "/v1/challenge"), 1u);

  // A second 401 is final.
  product->script(Endpoint::upload, {fakes::Reply::status_only(401), fakes::Reply::status_only(401)});
  ::testing::internal::CaptureStderr();
  // Both the first try and the retry get a scripted 401. The user sees the general message, while
  // the status goes only to stderr.
  lib::Outcome twice = call("cape_upload", {{"pngBase64", base64(sheet())}});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(body(twice)["message"], "Couldn't upload that cape — try again in a moment.");
  EXPECT_EQ(err, "ostrel: cape upload — HTTP 401\n");

  // Neither the session nor the Minecraft token is in an error or in any file left behind.
  EXPECT_EQ(twice.body.find("sess-"), std::string::npos);
  // Walks the whole home folder whatever the file names, so a token written to a file added later
  // is caught too.
  for (const auto& e : std::filesystem::recursive_directory_iterator(support::home()))
    if (e.is_regular_file()) {
      std::string bytes = support::read(e.path());
      EXPECT_EQ(bytes.find("sess-"), std::string::npos) << e.path();
      EXPECT_EQ(bytes.find("access-of-"), std::string::npos) << e.path();
    }
}

TEST_F(CapeFlow, UploadAnswers) {
  struct Case {
    int status;
    std::string message;
  };
  // Only 413 and 400 have messages of their own. 201 and 204 count as failures although they are
  // 2xx codes, so a success status alone is not enough.
  std::vector<Case> cases = {
      {413, "That image is too big — capes stay under 256 KB."},
      {400, "The Ostrel service didn't accept that image as a cape."},
      {201, "Couldn't upload that cape — try again in a moment."},
      {204, "Couldn't upload that cape — try again in a moment."},
      {500, "Couldn't upload that cape — try again in a moment."},
  };
  for (const Case& c : cases) {
    product->script(Endpoint::upload, {fakes::Reply::status_only(c.status)});
    lib::Outcome o = call("cape_upload", {{"pngBase64", base64(sheet())}});
    ASSERT_FALSE(o.resolved) << c.status;
    EXPECT_EQ(body(o)["message"], c.message) << c.status;
  }
}

TEST_F(CapeFlow, UploadRefusesBadSheetsBeforeAnyRequest) {
  struct Case {
    std::string what, text, message;
  };
  // The data URL prefix and the line break are refused, not stripped. The long runs of x are no
  // PNG either, yet get the size message, so size is checked before the image is read. Sizes are
  // never shown rounded up: 1,310,720 / 1,048,576 = 1.25 gives 1.2 MB, and 300,000 / 1,024 =
  // 292.97 gives 292 KB.
  std::vector<Case> cases = {
      {"empty", "", "That isn't a readable PNG image."},
      {"a data URL", "data:image/png;base64," + base64(sheet()), "That image didn't come through intact."},
      {"a line break", base64(sheet()).insert(8, "\n"), "That image didn't come through intact."},
      {"128x128", base64(sheet(128, 128)),
       "A cape has to be twice as wide as it is tall — 64×32, 128×64, 256×128 or 512×256. This one is 128×128."},
      // Sizes of the bytes the text stands for, its padding not counted.
      {"1,310,720 bytes", base64(std::string(1'310'720, 'x')), "That image is 1.2 MB — capes have to stay under 256 KB."},
      {"2,359,296 bytes", base64(std::string(2'359'296, 'x')), "That image is 2.2 MB — capes have to stay under 256 KB."},
      {"300,000 bytes", base64(std::string(300'000, 'x')), "That image is 292 KB — capes have to stay under 256 KB."},
  };
  for (const Case& c : cases) {
    lib::Outcome o = call("cape_upload", {{"pngBase64", c.text}});
    ASSERT_FALSE(o.resolved) << c.what;
    EXPECT_EQ(body(o)["message"], c.message) << c.what;
  }
  // An empty store means no account. The sheet is a good one this time, so only the missing
  // sign-in can refuse it.
  support::save({});
  lib::Outcome signed_out = call("cape_upload", {{"pngBase64", base64(sheet())}});
  EXPECT_EQ(body(signed_out)["message"], "Not signed in");
  // Covers the bad sheets above as well as the signed-out call.
  EXPECT_EQ(service_requests(), 0u);
}

TEST_F(CapeFlow, StatusSharingAndRemoval) {
  // Signed in without a cape, shared is false; without an account it is null, as the last test
  // shows.
  EXPECT_EQ(body(call("cape_status")), nlohmann::json({{"png", nullptr}, {"shared", false}}));
  ASSERT_TRUE(call("cape_upload", {{"pngBase64", base64(sheet())}}).resolved);
  EXPECT_EQ(body(call("cape_status")), nlohmann::json({{"png", base64(sheet())}, {"shared", false}}));
  EXPECT_EQ(call("cape_share", {{"public", true}}).body, "true");
  EXPECT_EQ(body(call("cape_status"))["shared"], true);

  // The share query meets a stale session: one new sign-in, and the cache holds the new session.
  product->revoke_sessions();
  EXPECT_EQ(body(call("cape_status"))["shared"], true);
  EXPECT_TRUE(fakes::test_state().subsystem<http::ServiceSessionSlot>().cached(STEVE));

  // A 204 has no body to confirm the new setting, so the change is reported as failed. The 200
  // below, whose body isn't JSON, fails with the kind "http" instead.
  product->script(Endpoint::share, {fakes::Reply::status_only(204)});
  EXPECT_EQ(body(call("cape_share", {{"public", false}}))["message"],
            "Couldn't change who can see that cape — try again in a moment.");
  product->script(Endpoint::share, {fakes::Reply::text(200, "not json")});
  EXPECT_EQ(body(call("cape_share", {{"public", false}}))["kind"], "http");

  lib::Outcome removed = call("cape_remove");
  ASSERT_TRUE(removed.resolved) << removed.body;
  EXPECT_FALSE(product->cape(STEVE));
  ::testing::internal::CaptureStderr();
  // The cape is already gone and the service answers 404. That is reported as an error and not
  // taken for a finished removal.
  lib::Outcome again = call("cape_remove");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(body(again)["message"], "Couldn't remove that cape — try again in a moment.");
  EXPECT_EQ(err, "ostrel: cape remove — HTTP 404 Not Found\n");
  EXPECT_EQ(body(call("cape_share", {{"public", true}}))["message"],
            "Upload a cape first — there is nothing to share yet.");
}

TEST_F(CapeFlow, StatusWithoutAnAccountOrWithAnUnreadableCape) {
  support::save({});
  // Both fields are null and the call still resolves, so having no account is a normal answer here
  // and costs no request.
  EXPECT_EQ(body(call("cape_status")), nlohmann::json({{"png", nullptr}, {"shared", nullptr}}));
  EXPECT_EQ(service_requests(), 0u);

  auth::store::OnDisk store;
  store.accounts.push_back(support::account(STEVE, "Steve"));
  store.active = STEVE;
  support::save(store);
  // Puts the bytes straight into the fake service, past the upload checks. The limit is 256 * 1024
  // = 262,144 bytes: one more is unreadable, exactly that many is returned. Those bytes are no
  // PNG, so status checks the size but not the image format.
  product->set_cape(STEVE, {.png = std::string(262'145, 'x')});
  EXPECT_EQ(body(call("cape_status"))["message"], "The stored cape is unreadable.");
  product->set_cape(STEVE, {.png = std::string(262'144, 'x')});
  EXPECT_EQ(body(call("cape_status"))["png"], base64(std::string(262'144, 'x')));
  // A server error rejects the call with a message and is not passed off as having no cape.
  product->script(Endpoint::read, {fakes::Reply::status_only(500)});
  EXPECT_EQ(body(call("cape_status"))["message"], "Couldn't reach the Ostrel service — try again in a moment.");
}

}  // namespace
