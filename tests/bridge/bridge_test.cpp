/*
 * Checks a running bridge from the outside, by raw HTTP on a loopback socket, through the
 * ipc_client library in this process, and by running the client program. A global environment
 * starts one server before the tests and drops it after them, and the tests read its port and
 * token through env. They share that server, so each has to leave it usable for the next. Events
 * go the other way: a test emits into the shared test state and a follower thread receives them as
 * JSON lines.
 */
#include <gtest/gtest.h>

#include "test_state.hpp"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "bridge/bridge.hpp"
#include "bridge_access/access.hpp"
#include "ipc_client/client.hpp"
#include "commands/app_state.hpp"
#include "commands/events.hpp"
#include "support/bridge.hpp"
#include "support/wait.hpp"

namespace fs = std::filesystem;

namespace {

// One bridge for the whole test program, on its own thread, in the program's home.
struct BridgeEnv : ::testing::Environment {
  std::unique_ptr<support::ServedBridge> served;
  // Borrowed from served, so it is valid only between a successful SetUp and TearDown.
  bridge::Server* server = nullptr;
  void SetUp() override {
    support::use_runtime_dir();
    bridge::Options opts;
    // Only "/" with or without a query gives a page; the nullopt for other paths is what the 404
    // check below relies on.
    opts.assets = [](std::string_view path, std::string_view) -> std::optional<bridge::Asset> {
      if (path == "/" || path.rfind("/?", 0) == 0) return bridge::Asset{200, "<!doctype html>", "text/html", {}};
      return std::nullopt;
    };
    served = std::make_unique<support::ServedBridge>(opts);
    ASSERT_TRUE(served->started());
    server = &served->server();
  }
  void TearDown() override { served.reset(); }
};
// Registered during static initialisation, before the tests run. googletest owns and deletes the
// object.
BridgeEnv* env = static_cast<BridgeEnv*>(::testing::AddGlobalTestEnvironment(new BridgeEnv));

// Sends raw bytes and returns the whole answer (the server closes after Connection: close).
std::string raw(const std::string& request) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(env->server->port());
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  EXPECT_EQ(::connect(fd, (sockaddr*)&a, sizeof a), 0);
  ::send(fd, request.data(), request.size(), 0);
  // Collects until recv returns 0 at the close, so answers to several requests on one connection
  // end up joined here. The last request must ask for the close, or the loop keeps waiting.
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, n);
  ::close(fd);
  return out;
}

std::string host() { return "127.0.0.1:" + std::to_string(env->server->port()); }

struct IpcRun {
  int code;
  std::string out;
};
IpcRun run_ipc(std::vector<std::string> args) {
  std::string cmd = std::string(OSTREL_IPC_BIN);
  // Single quotes keep the JSON's double quotes intact on the command line, so an argument must
  // not contain a single quote itself.
  for (auto& a : args) cmd += " '" + a + "'";
  support::ProgramRun r = support::run_program(cmd);
  return {r.status, r.out};
}

}  // namespace

TEST(Bridge, BridgeFileIsPrivate) {
  struct stat st{};
  ASSERT_EQ(::stat(bridge_access::bridge_file_path().c_str(), &st), 0);
  // The mask drops the file type that st_mode also carries and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto info = ipc_client::read_bridge_info();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->token, env->server->token());
}

TEST(Bridge, CommandsThroughTheClientProgram) {
  // A rejected command exits with 1 and prints its error as JSON; a resolved one exits with 0.
  // "Play" against "play" shows that command names are case-sensitive.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"Play", "{}"}, 1, R"("Command Play not found")"},
      {{"play", "{}"}, 1, R"("invalid args `dropId` for command `play`: command play missing required key dropId")"},
      {{"stop_game", R"({"dropId":"26.1"})"}, 1, R"({"kind":"state","message":"26.1 is not running"})"},
      {{"analytics_track", R"({"name":"x"})"}, 0, "null"},
  };
  for (const auto& c : cases) {
    IpcRun r = run_ipc(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
}

TEST(Bridge, UnreachableBridgeExitsTwo) {
  auto saved = ipc_client::read_bridge_info();
  // Only the port differs from the live bridge's details, so the result can't come from a bad
  // token.
  ipc_client::BridgeInfo dead = *saved;
  dead.port = 1;  // nothing listens there
  auto r = ipc_client::call(dead, "get_settings", "{}");
  EXPECT_EQ(r.status, ipc_client::CallResult::unreachable);
}

TEST(Bridge, RefusesWithoutTokenOrFromOtherHostsAndOrigins) {
  std::string body = "{}";
  auto post = [&](std::string extra_headers) {
    return raw("POST /ipc/get_settings HTTP/1.1\r\n" + extra_headers + "Content-Length: 2\r\nConnection: close\r\n\r\n" +
               body);
  };
  std::string tok = "x-ostrel-token: " + env->server->token() + "\r\n";
  EXPECT_NE(post("Host: " + host() + "\r\n").find("HTTP/1.1 401"), std::string::npos);
  EXPECT_NE(post("Host: " + host() + "\r\nx-ostrel-token: " + std::string(64, '0') + "\r\n").find("HTTP/1.1 401"),
            std::string::npos);
  // The token is right in this request and the next, so the 403 comes from the foreign Host or
  // Origin alone.
  EXPECT_NE(post("Host: evil.example:80\r\n" + tok).find("HTTP/1.1 403"), std::string::npos);
  EXPECT_NE(post("Host: " + host() + "\r\nOrigin: http://evil.example\r\n" + tok).find("HTTP/1.1 403"),
            std::string::npos);
  EXPECT_NE(post("Host: " + host() + "\r\nOrigin: http://" + host() + "\r\n" + tok).find("HTTP/1.1 "),
            std::string::npos);
  // The page itself is served without the token; unknown files answer 404.
  EXPECT_NE(raw("GET /?token=abc HTTP/1.1\r\nHost: " + host() + "\r\nConnection: close\r\n\r\n").find("200 OK"),
            std::string::npos);
  EXPECT_NE(raw("GET /nope.js HTTP/1.1\r\nHost: " + host() + "\r\nConnection: close\r\n\r\n").find("404"),
            std::string::npos);
}

TEST(Bridge, KeepAliveServesSeveralCalls) {
  std::string one = "POST /ipc/analytics_track HTTP/1.1\r\nHost: " + host() + "\r\nx-ostrel-token: " +
                    env->server->token() + "\r\nContent-Length: 12\r\n\r\n{\"name\":\"a\"}";
  std::string last = one;
  // The first blank line ends the head, so the extra header lands there and not in the body. Only
  // the last request asks for the close; the two before it must leave the connection open.
  last.replace(last.find("\r\n\r\n"), 4, "\r\nConnection: close\r\n\r\n");
  std::string out = raw(one + one + last);
  std::size_t count = 0;
  // The ++p steps off the match just found; without it find would return the same position
  // forever.
  for (std::size_t p = 0; (p = out.find("HTTP/1.1 200", p)) != std::string::npos; ++p) ++count;
  EXPECT_EQ(count, 3u);
}

TEST(Bridge, EventsReachTheClient) {
  auto info = ipc_client::read_bridge_info();
  std::string got;
  std::atomic<bool> seen{false};
  // got is written before seen is set and compared only after join, so the two threads never touch
  // it at once. Returning false ends follow_events, which lets the thread finish.
  std::thread follower([&] {
    ipc_client::follow_events(*info, [&](const std::string& line) {
      got = line;
      seen = true;
      return false;
    });
  });
  // Emit until the follower has subscribed and seen one.
  support::wait_until(
      [&] {
        if (seen.load()) return true;
        fakes::test_state().events.emit("setup://phase", util::json::Json{{"phase", "java"}});
        return false;
      },
      support::kEventCeiling, std::chrono::milliseconds(20));
  follower.join();
  EXPECT_EQ(got, R"({"event":"setup://phase","payload":{"phase":"java"}})");
}
