// The shared clients against the fake services over real TLS.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

#include "block_on.hpp"
#include "fakes.hpp"
#include "http/client.hpp"
#include "http/network.hpp"
#include "http/test_config.hpp"

namespace {

using fakes::Reply;
using namespace std::chrono_literals;

// The .test ending is reserved for testing, so the name belongs to no public site.
constexpr const char* kHost = "files.example.test";

// Each test gets a new client, while the fake server is shared and has to be reset first so that
// request counts start at zero.
class HttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // A scale of 0.01 turns the one second pause before a retry into about 10 ms.
    fake = &fakes::shared({{"time_scale", 0.01}});
    fake->reset();
    client = http::build_client();
  }
  lib::Result<http::Response> get(const std::string& path) {
    return fakes::block_on(http::send_with_retry(client, fakes::Server::url(kHost, path)));
  }
  // Passes on a failed request without touching a body. An error from here can therefore come from
  // the request or from the capped read, and the tests tell them apart by kind and message.
  lib::Result<std::string> get_capped(const std::string& path, std::uint64_t cap) {
    auto r = get(path);
    if (!r.ok()) return lib::fail(std::move(r).error());
    return fakes::block_on(http::read_body_capped(std::move(*r), cap));
  }
  fakes::Server* fake = nullptr;
  std::shared_ptr<http::Client> client;
};

// A 404 comes back as an error, not as a response to inspect, and it is final after one request.
TEST_F(HttpClient, NotFoundIsOneRequestAndAnError) {
  fake->serve(kHost, "/missing", Reply::text(404, "gone"));
  auto r = get("/missing");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::http);
  EXPECT_NE(r.error().message.find("404"), std::string::npos) << r.error().message;
  EXPECT_EQ(lib::fmt_command_error(r.error()).rfind("Network error: ", 0), 0u);
  EXPECT_EQ(fake->count(kHost, "/missing"), 1u);
}

TEST_F(HttpClient, ServerErrorsAreTriedThreeTimesWithGrowingPauses) {
  // One scripted reply is enough here, as it answers all three attempts.
  fake->script(kHost, "/busy", {Reply::status_only(503)});
  auto r = get("/busy");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message.find("503"), std::string::npos) << r.error().message;
  auto log = fake->requests(kHost, "/busy");
  ASSERT_EQ(log.size(), 3u);
  // The waits are 1 s and 2 s under the configured time scale; the log shows at least them.
  EXPECT_GE(log[1].time - log[0].time, http::scaled(1000ms));
  EXPECT_GE(log[2].time - log[1].time, http::scaled(2000ms));
  // The function gives the pauses before scaling. The first attempt, number 0, does not wait.
  EXPECT_EQ(http::retry_pause(0), 0ms);
  EXPECT_EQ(http::retry_pause(1), 1000ms);
  EXPECT_EQ(http::retry_pause(2), 2000ms);
}

TEST_F(HttpClient, RecoversWithinThreeAttempts) {
  struct Case {
    const char* path;
    std::vector<Reply> replies;
    std::size_t requests;
  };
  // The first path succeeds on the third attempt, the last one allowed. The second shows that a
  // lost connection is retried like a 5xx status.
  std::vector<Case> cases = {
      {"/flaky", {Reply::status_only(503), Reply::status_only(502), Reply::ok("fine")}, 3},
      {"/dropped", {Reply::dropped(), Reply::ok("fine")}, 2},
  };
  for (auto& c : cases) {
    fake->script(kHost, c.path, c.replies);
    auto body = get_capped(c.path, 1024);
    ASSERT_TRUE(body.ok()) << c.path << ": " << body.error().message;
    EXPECT_EQ(*body, "fine");
    EXPECT_EQ(fake->count(kHost, c.path), c.requests) << c.path;
  }
}

TEST_F(HttpClient, ClientErrorsAreNotRetried) {
  // Includes 429, which gets no special treatment, and 499, the last status below the range that
  // is retried.
  for (int status : {400, 401, 403, 429, 499}) {
    // The same path is used for each status, so the log must be emptied for the count to mean this
    // status alone.
    fake->clear_log();
    fake->serve(kHost, "/refused", Reply::status_only(status));
    auto r = get("/refused");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(fake->count(kHost, "/refused"), 1u) << status;
  }
}

TEST_F(HttpClient, CapRefusesAnAnnouncedLengthBeforeReadingTheBody) {
  // Eleven bytes announced, none sent: reading the body would wait out the stall.
  Reply r = Reply::ok("");
  r.announced_length = 11;
  r.cut_after = 0;
  r.stall = 60s;
  fake->serve(kHost, "/big", r);
  auto body = get_capped("/big", 10);
  ASSERT_FALSE(body.ok());
  // Going over the cap is a state error, not a network error, so callers can tell an oversized
  // answer from a broken one.
  EXPECT_EQ(body.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(body.error().message, "https://files.example.test/big sent more data than expected — stopped.");
}

TEST_F(HttpClient, CapOnStreamedBodies) {
  struct Case {
    const char* path;
    std::string body;
    bool chunked;
    bool ok;
  };
  // The cap is inclusive: 10 bytes pass under a cap of 10 and 11 do not. A chunked body announces
  // no length, so it can only be refused by counting while it is read.
  std::vector<Case> cases = {
      {"/ten-chunked", std::string(10, 'a'), true, true},
      {"/eleven-chunked", std::string(11, 'a'), true, false},
      {"/ten-plain", std::string(10, 'a'), false, true},
      {"/empty", "", true, true},
  };
  for (const auto& c : cases) {
    Reply r = Reply::ok(c.body);
    r.chunked = c.chunked;
    fake->serve(kHost, c.path, r);
    auto body = get_capped(c.path, 10);
    EXPECT_EQ(body.ok(), c.ok) << c.path;
    if (body.ok()) {
      EXPECT_EQ(*body, c.body);
    } else {
      EXPECT_EQ(body.error().message, fakes::Server::url(kHost, c.path) + " sent more data than expected — stopped.");
    }
  }
}

TEST_F(HttpClient, BrokenBodiesAreNetworkErrors) {
  // The head arrived, so the request is not sent again; the body read fails.
  Reply empty_cut = Reply::ok("");
  empty_cut.announced_length = 10;
  empty_cut.cut_after = 0;
  fake->serve(kHost, "/empty-cut", empty_cut);
  // Announces 100 bytes, sends 50 and closes. The others stop early as well: 0 of 10, 1000 of
  // 4096, and 20000 of 40000 in chunks without the closing one. A short body must not pass as
  // complete.
  Reply lying = Reply::ok(std::string(50, 'x'));
  lying.announced_length = 100;
  lying.close = true;
  Reply truncated = Reply::ok(std::string(4096, 'y'));
  truncated.cut_after = 1000;
  Reply cut_chunks = Reply::ok(std::string(40000, 'z'));
  cut_chunks.chunked = true;
  cut_chunks.cut_after = 20000;
  fake->serve(kHost, "/lying", lying);
  fake->serve(kHost, "/truncated", truncated);
  fake->serve(kHost, "/cut-chunks", cut_chunks);
  for (const char* path : {"/empty-cut", "/lying", "/truncated", "/cut-chunks"}) {
    // The cap of 1 MiB lies above each of these bodies, so it cannot be the reason for the
    // failure.
    auto body = get_capped(path, 1 << 20);
    ASSERT_FALSE(body.ok()) << path;
    EXPECT_EQ(body.error().kind, lib::ErrorKind::http) << path;
    EXPECT_EQ(fake->count(kHost, path), 1u) << path;
  }
}

TEST_F(HttpClient, StalledBodyEndsAtTheRequestTimeLimit) {
  // The limit covers the whole request, connecting included: it lies far above a handshake on a
  // loaded machine (an earlier request has usually left the connection open, too), and the
  // stall far above the limit.
  fake->serve(kHost, "/warm", Reply::ok("warm"));
  ASSERT_TRUE(get_capped("/warm", 100).ok());
  Reply r = Reply::ok(std::string(100, 's'));
  // Ten of the 100 bytes arrive, then nothing for 300 s, which is 30 times the limit set below.
  r.cut_after = 10;
  r.stall = 300s;
  fake->serve(kHost, "/stall", r);
  http::Request q = http::request(client, "GET", fakes::Server::url(kHost, "/stall"));
  q.timeout(10s);
  // Sent once, without the retry wrapper. The head must arrive in time, so that the limit strikes
  // during the body read.
  auto answer = fakes::block_on(http::send(std::move(q)));
  ASSERT_TRUE(answer.ok()) << answer.error().message;
  auto body = fakes::block_on(http::read_body_capped(std::move(*answer), 1000));
  ASSERT_FALSE(body.ok());
  EXPECT_EQ(body.error().kind, lib::ErrorKind::http);
}

TEST_F(HttpClient, SendsIdentityHeadersAndBodiesAsGiven) {
  fake->serve(kHost, "/echo", Reply::json({{"ok", true}}));
  // The query has to reach the server unchanged, with %20 neither decoded nor encoded again.
  http::Request q = http::request(client, "POST", fakes::Server::url(kHost, "/echo?a=1&b=%20x"));
  // The JSON library keeps object keys sorted, so b, given first, is sent after a.
  http::json_body(q, nlohmann::json{{"b", 1}, {"a", "x"}});
  http::request_header(q, "Bearer token-1");
  auto answer = fakes::block_on(http::send(std::move(q)));
  ASSERT_TRUE(answer.ok()) << answer.error().message;
  EXPECT_EQ(answer->status(), 200);
  EXPECT_EQ(answer->header("content-type").value_or(""), "application/json");
  auto log = fake->requests(kHost, "/echo");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "POST");
  EXPECT_EQ(log[0].target, "/echo?a=1&b=%20x");
  EXPECT_EQ(log[0].body, R"({"a":"x","b":1})");
  EXPECT_EQ(log[0].header("content-type").value_or(""), "application/json");
  EXPECT_EQ(log[0].header("authorization").value_or(""), "Bearer token-1");
  EXPECT_EQ(log[0].header("user-agent").value_or(""), http::user_agent());
  EXPECT_EQ(http::user_agent().rfind("OstrelLauncher/", 0), 0u);
  EXPECT_NE(http::user_agent().find(" (brunde-client; contact: "), std::string::npos);
}

TEST_F(HttpClient, BadRequestsFailWhenSentWithoutTraffic) {
  struct Case {
    std::string url;
    std::string auth;
  };
  // Covers text that is no URL, a relative path, an empty host and a scheme other than HTTPS. The
  // last two have a good address but an unusable header value: a line break would end the header
  // early, and the length 8 keeps the control byte after the seven characters of "Bearer ".
  std::vector<Case> cases = {
      {"not a url", ""},
      {"/relative/path", ""},
      {"https://:443/no-host", ""},
      {"ftp://files.example.test/x", ""},
      {fakes::Server::url(kHost, "/x"), "Bearer a\nb"},
      {fakes::Server::url(kHost, "/x"), std::string("Bearer \x01", 8)},
  };
  for (const auto& c : cases) {
    // Building never reports the problem itself. The error is kept in the request and comes out
    // when it is sent.
    http::Request q = http::request(client, "GET", c.url);
    if (!c.auth.empty()) http::request_header(q, c.auth);
    auto answer = fakes::block_on(http::send(std::move(q)));
    ASSERT_FALSE(answer.ok()) << c.url;
    EXPECT_EQ(answer.error().kind, lib::ErrorKind::http);
    EXPECT_EQ(answer.error().message.rfind("builder error", 0), 0u) << answer.error().message;
  }
  auto r = fakes::block_on(http::send_with_retry(client, "no host at all"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message.rfind("builder error", 0), 0u);
  // The log covers all paths, so an empty one proves that no case got as far as a request.
  EXPECT_TRUE(fake->requests().empty());
}

TEST_F(HttpClient, RedirectsFollowedOnlyByTheApplicationClient) {
  fake->serve(kHost, "/old", Reply::redirect(302, "https://files.example.test/new"));
  fake->serve(kHost, "/new", Reply::ok("moved here"));
  auto followed = fakes::block_on(http::send(http::request(client, "GET", fakes::Server::url(kHost, "/old"))));
  ASSERT_TRUE(followed.ok());
  EXPECT_EQ(followed->status(), 200);
  // After a redirect the response reports the final address, not the one that was asked for.
  EXPECT_EQ(followed->url(), "https://files.example.test/new");
  // The service client of the same network hands the 302 back as a normal answer and leaves the
  // location to the caller.
  auto kept = fakes::block_on(http::send(http::request(client->network().service_client(), "GET", fakes::Server::url(kHost, "/old"))));
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept->status(), 302);
  EXPECT_EQ(kept->header("location").value_or(""), "https://files.example.test/new");
}

TEST_F(HttpClient, ReusesConnectionsAcrossRequests) {
  fake->serve(kHost, "/small", Reply::ok("s"));
  fake->serve(kHost, "/err", Reply::text(404, "no"));
  // Prime this thread's connection, then count.
  ASSERT_TRUE(get_capped("/small", 10).ok());
  fake->clear_log();
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(get_capped("/small", 10).ok());
    // Failed answers are mixed in on purpose: a 404 must leave the connection usable for the next
    // request.
    EXPECT_FALSE(get("/err").ok());
  }
  EXPECT_EQ(fake->count(kHost, "/small"), 10u);
  EXPECT_LE(fake->connections(), 2u);  // one transfer thread at a time; at most a spare
}

// The connection kept for reuse is close-on-exec: a program the launcher starts never holds it.
TEST_F(HttpClient, KeptConnectionsAreCloseOnExec) {
  fake->serve(kHost, "/small", Reply::ok("s"));
  // The body is read to its end, so the connection is free to be kept.
  ASSERT_TRUE(get_capped("/small", 10).ok());
  int found = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(e.path().filename().c_str());
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    // Leaves the sockets whose remote end is the fake's port. Files and unconnected sockets have
    // no peer and fail the call, and an accepted socket has the client's port as its peer, so it
    // does not match.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || peer.sin_family != AF_INET ||
        ntohs(peer.sin_port) != fake->port())
      continue;
    ++found;
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
  }
  // Without this the test would pass with no connection kept and nothing checked.
  EXPECT_GE(found, 1);
}

TEST_F(HttpClient, ManyHostsOnOneListener) {
  for (const char* host : {"api.modrinth.com", "piston-meta.mojang.com", "login.live.com"}) {
    // The body is the host name itself, so a reply meant for another host would be noticed.
    fake->serve(host, "/who", Reply::ok(host));
    auto r = fakes::block_on(http::send_with_retry(client, fakes::Server::url(host, "/who")));
    ASSERT_TRUE(r.ok()) << host << ": " << r.error().message;
    auto body = fakes::block_on(http::read_body_capped(std::move(*r), 100));
    ASSERT_TRUE(body.ok());
    EXPECT_EQ(*body, host);
  }
}

TEST(HttpServiceUrl, IsStableAndJoinsWithOneSlash) {
  std::string a = http::service_base_url();
  EXPECT_EQ(a, http::service_base_url());
  EXPECT_EQ(a.rfind("https://", 0), 0u);
  EXPECT_NE(a.back(), '/');
  std::string url = a + "/v1/telemetry";
  EXPECT_EQ(url.find("//", 8), std::string::npos);
}

TEST(HttpServiceUrl, OverrideMustBeAnHttpsAddress) {
  struct Case {
    const char* value;
    std::optional<std::string> base;
  };
  // The scheme is matched in any case but kept as written, and trailing slashes are all removed so
  // that a path can be appended with one. Port and path stay. Refused are other schemes, an empty
  // host, backslashes, and blanks or line breaks, which could split a request.
  const Case cases[] = {
      {"https://service.example", "https://service.example"},
      {"https://service.example:8443/", "https://service.example:8443"},
      {"HTTPS://service.example//", "HTTPS://service.example"},
      {"https://service.example/api", "https://service.example/api"},
      {"http://service.example", std::nullopt},
      {"ftp://service.example", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"service.example", std::nullopt},
      {"https://", std::nullopt},
      {"https:///path", std::nullopt},
      {"https://:443", std::nullopt},
      {"https://a b.example", std::nullopt},
      {"https://a.example\nHost: b", std::nullopt},
      {"https:\\\\a.example", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(http::accepted_service_base(c.value), c.base) << c.value;
}

TEST(HttpTestConfig, ReadsKnownKeysAndKeepsTheRest) {
  auto c = http::parse_test_config(
      R"({"connect_to":["a:443:127.0.0.1:9"],"ca_file":"/x.pem","opener":"/bin/true","time_scale":0.5,"later":{"k":1}})");
  EXPECT_TRUE(c.active);
  EXPECT_EQ(c.connect_to, std::vector<std::string>{"a:443:127.0.0.1:9"});
  EXPECT_EQ(c.ca_file.value_or(""), "/x.pem");
  EXPECT_EQ(c.opener.value_or(""), "/bin/true");
  EXPECT_DOUBLE_EQ(c.time_scale, 0.5);
  // Keys without a field of their own stay reachable through raw.
  EXPECT_EQ(c.raw["later"]["k"], 1);
  // Text that is not JSON throws, so a broken configuration does not pass as an absent one.
  EXPECT_THROW(http::parse_test_config("not json"), std::exception);
}

}  // namespace
