// The product-service sign-in through the session join, and the session cache.
#include <gtest/gtest.h>

#include "block_on.hpp"
#include "capes/capes.hpp"
#include "cape_fixture.hpp"
#include "http/session.hpp"
#include "test_state.hpp"

namespace {

using capetest::CapeFlow;
using capetest::server;
using capetest::STEVE;
using fakes::capes::Endpoint;

auth::Account steve() { return support::account(STEVE, "Steve"); }

// Runs the handshake itself and waits for its result; service_session, used directly below,
// answers from the slot when it can.
lib::Result<std::string> sign_in() {
  return fakes::block_on(capes::sign_in_service(fakes::test_state(), steve()));
}

// The service hands out a challenge, the account joins with it as the server id, and the service
// then gives a session for the proven join. The test checks both ends of that path and the token
// left in the slot.
TEST_F(CapeFlow, TheHandshakeProvesTheJoin) {
  auto token = sign_in();
  ASSERT_TRUE(token.ok()) << token.error().message;
  auto joins = server().requests(fakes::capes::JOIN_HOST, fakes::capes::JOIN_PATH);
  ASSERT_EQ(joins.size(), 1u);
  nlohmann::json join = joins[0].json();
  EXPECT_EQ(join["selectedProfile"], STEVE);
  EXPECT_EQ(joins[0].body.find("{\"accessToken\":"), 0u);  // members in key order
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test; find(...) == 0 does the same for the bodies.
  EXPECT_EQ(product->joined_server_ids().at(0).rfind("ostrel-", 0), 0u);
  auto sessions = server().requests(fakes::capes::SERVICE_HOST, "/v1/session");
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].body.find("{\"challenge\":\"ostrel-"), 0u);
  EXPECT_EQ(fakes::test_state().subsystem<http::ServiceSessionSlot>().cached(STEVE), *token);

  // A second call for the same account within 12 hours signs in no more.
  server().clear_log();
  auto again = fakes::block_on(capes::service_session(fakes::test_state(), steve()));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *token);
  EXPECT_EQ(service_requests(), 0u);
}

TEST_F(CapeFlow, HandshakeFailures) {
  struct Case {
    std::string what;
    Endpoint endpoint;
    fakes::Reply reply;
    std::string kind, message;
  };
  const char* SIGN_IN = "Minecraft refused the sign-in for this account — sign out and back in.";
  // The kind tells what went wrong: "auth" when the join refuses the account, "state" for the
  // other failing statuses, "http" for a successful reply without the expected member. An empty
  // message leaves the wording unchecked.
  std::vector<Case> cases = {
      {"challenge 503", Endpoint::challenge, fakes::Reply::status_only(503), "state",
       "Couldn't reach the Ostrel service — try again in a moment."},
      {"challenge without a challenge", Endpoint::challenge, fakes::Reply::json({{"nonce", "x"}}), "http", ""},
      {"join 401", Endpoint::join, fakes::Reply::status_only(401), "auth", SIGN_IN},
      {"join 403", Endpoint::join, fakes::Reply::status_only(403), "auth", SIGN_IN},
      {"join 429", Endpoint::join, fakes::Reply::status_only(429), "state",
       "Mojang is rate-limiting this account right now — wait half a minute."},
      {"join 500", Endpoint::join, fakes::Reply::status_only(500), "state",
       "Mojang wouldn't confirm the account — try again in a moment."},
      {"session 403", Endpoint::session, fakes::Reply::status_only(403), "state",
       "Couldn't sign in to the Ostrel service — try again in a moment."},
      {"session without session", Endpoint::session, fakes::Reply::json({{"token", "sess-x"}}), "http", ""},
  };
  auto& slot = fakes::test_state().subsystem<http::ServiceSessionSlot>();
  for (Case& c : cases) {
    // Stored anew in each round with the current time, so that its survival can't be put down to
    // an earlier round.
    slot.store_at("someone-else", "sess-old", http::unix_now_s());
    // One endpoint is scripted per case and the others answer as usual, so a session failure is
    // reached through a working challenge and join.
    product->script(c.endpoint, {c.reply});
    ::testing::internal::CaptureStderr();
    auto r = sign_in();
    // The capture ends before the first ASSERT, which would otherwise leave the test with stderr
    // still redirected.
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(lib::kind_word(r.error().kind), c.kind) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(r.error().message, c.message) << c.what;
    }
    EXPECT_EQ(slot.cached("someone-else"), "sess-old") << c.what;  // a failed sign-in leaves the cache
    EXPECT_EQ(err.find("access-of-"), std::string::npos) << c.what;
    EXPECT_EQ(r.error().message.find("access-of-"), std::string::npos) << c.what;
    // An unreachable service is reported to the caller without a log line, while a failed join
    // also logs the step and its status.
    if (c.what == "challenge 503") {
      EXPECT_EQ(err, "");
    }
    if (c.what == "join 500") {
      EXPECT_EQ(err, "ostrel: cape sign-in join — HTTP 500\n");
    }
  }
}

TEST_F(CapeFlow, AChallengeOfAnotherFormIsNeverJoined) {
  // A server id, a host name, and the right prefix with five characters after it, where at least
  // 16 are needed.
  for (std::string spoofed : {"-4f2a8c01b5d6e7f8091a2b3c4d5e6f70", "play.example.net", "ostrel-short"}) {
    product->set_challenge(spoofed);
    auto r = sign_in();
    ASSERT_FALSE(r.ok()) << spoofed;
    EXPECT_EQ(r.error().message, "Couldn't sign in to the Ostrel service — try again in a moment.");
  }
  // Checked after the loop, so it covers all three challenges: the refusal comes before the join,
  // not after it.
  EXPECT_TRUE(product->joined_server_ids().empty());
}

TEST_F(CapeFlow, TheCacheAgesOutAfterTwelveHours) {
  auto& slot = fakes::test_state().subsystem<http::ServiceSessionSlot>();
  std::uint64_t now = http::unix_now_s();
  // Twelve hours are 43,200 seconds. At now the entry is 43,199 seconds old and still valid; one
  // second later it reaches the limit and is gone. Passing the time in keeps the test independent
  // of the clock. The entry is stored under the dashed, upper-case id and found under STEVE, so
  // the slot treats both forms as the same player.
  slot.store_at("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "sess-cached", now - 43'199);
  EXPECT_EQ(slot.cached_at(STEVE, now), "sess-cached");
  EXPECT_FALSE(slot.cached_at(STEVE, now + 1));
}

}  // namespace
