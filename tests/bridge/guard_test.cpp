// The bridge as a local adversary meets it: another process of the user (or another user) with
// huge bodies, endless heads, idle connections by the thousand, and a port taken over after a
// crash. Each server here runs on its own thread with the limits the case needs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bridge/bridge.hpp"
#include "bridge_access/access.hpp"
#include "ipc_client/client.hpp"
#include "support/bridge.hpp"
#include "support/peer.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"

namespace fs = std::filesystem;

namespace {

// The program's home with a run folder of its own, where bridge.json is announced.
struct RunDir : ::testing::Environment {
  void SetUp() override { support::use_runtime_dir(); }
};
[[maybe_unused]] auto* const run_dir = ::testing::AddGlobalTestEnvironment(new RunDir);

// The server's limits with its slow-head and slow-body time-outs far above what any case needs on
// a loaded machine (a 20 MiB body under the sanitizers can take minutes there): the cases about
// sizes and counts are not also about speed.
bridge::Limits patient_limits() {
  bridge::Limits limits;
  limits.head_timeout = std::chrono::hours(1);
  limits.body_timeout = std::chrono::hours(1);
  return limits;
}

struct Running {
  std::unique_ptr<bridge::Server> server;
  std::thread thread;
  // The server listens at once; `serve` false leaves accepting to a later serve().
  explicit Running(bridge::Limits limits = patient_limits(), bool serve_now = true) {
    bridge::Options o;
    o.state = &fakes::test_state();
    o.limits = limits;
    server = std::make_unique<bridge::Server>(o);
    EXPECT_TRUE(server->start());
    if (serve_now) serve();
  }
  void serve() {
    thread = std::thread([this] { server->run(); });
  }
  ~Running() {
    server->stop();
    if (thread.joinable()) thread.join();
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(server->port()); }
  ipc_client::BridgeInfo info() const {
    ipc_client::BridgeInfo b;
    b.port = server->port();
    b.token = server->token();
    return b;
  }
};

// A client socket with a guard on every wait, so a server that never answers fails the test
// instead of hanging it.
int connect_to(std::uint16_t port) { return support::connect_loopback(port); }
void send_text(int fd, const std::string& s) { support::send_all(fd, s); }
using support::read_until_closed;
using support::status_line;

constexpr std::size_t MiB = 1024 * 1024;

}  // namespace

// A head with a 250 MiB body that may not be served is answered right after the head, the
// connection is closed, and none of the body is held: the sender is cut off after what the
// kernel's buffers take.
TEST(BridgeGuard, RefusedAfterTheHeadWithoutReadingTheBody) {
  Running r;
  std::size_t idle_peak = r.server->peak_bytes_held();
  const std::string tok = "x-ostrel-token: " + r.server->token() + "\r\n";
  struct Case {
    const char* what;
    std::string head;
    const char* status;
  } cases[] = {
      {"foreign Host and Origin", "POST /ipc/get_settings HTTP/1.1\r\nHost: evil.example\r\nOrigin: http://evil.example\r\n" + tok,
       "HTTP/1.1 403 Forbidden"},
      {"foreign Origin", "POST /ipc/get_settings HTTP/1.1\r\nHost: " + r.host() + "\r\nOrigin: http://evil.example\r\n" + tok,
       "HTTP/1.1 403 Forbidden"},
      {"no token", "POST /ipc/get_settings HTTP/1.1\r\nHost: " + r.host() + "\r\n", "HTTP/1.1 401 Unauthorized"},
      {"wrong token", "POST /ipc/get_settings HTTP/1.1\r\nHost: " + r.host() + "\r\nx-ostrel-token: " +
                          std::string(64, 'a') + "\r\n", "HTTP/1.1 401 Unauthorized"},
      {"the token, a body past the command's limit", "POST /ipc/get_settings HTTP/1.1\r\nHost: " + r.host() + "\r\n" + tok,
       "HTTP/1.1 413 Payload Too Large"},
      {"the token, a screenshot past its limit", "POST /ipc/screenshot_save_edit HTTP/1.1\r\nHost: " + r.host() + "\r\n" + tok,
       "HTTP/1.1 413 Payload Too Large"},
      {"a page request with a body", "GET / HTTP/1.1\r\nHost: " + r.host() + "\r\n", "HTTP/1.1 404 Not Found"},
  };
  for (const auto& c : cases) {
    int fd = connect_to(r.server->port());
    ASSERT_GE(fd, 0);
    send_text(fd, c.head + "Content-Length: " + std::to_string(250 * MiB) + "\r\n\r\n");
    std::atomic<std::size_t> sent{0};
    std::thread body([&] {
      std::string chunk(MiB, 'x');
      while (sent < 250 * MiB) {
        ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
      }
    });
    std::string answer = read_until_closed(fd);
    ::shutdown(fd, SHUT_RDWR);
    body.join();
    ::close(fd);
    // The answer can be lost to the reset when the peer was still sending; when it arrived, it
    // is the refusal, and the connection ended either way.
    if (!answer.empty()) EXPECT_EQ(status_line(answer), c.status) << c.what;
    EXPECT_EQ(answer.find("TIMEOUT"), std::string::npos) << c.what;
    EXPECT_LT(sent.load(), 64 * MiB) << c.what;
  }
  // Heads only: nothing near a body was ever held.
  EXPECT_LT(r.server->peak_bytes_held(), idle_peak + 256 * 1024);

  // Without a body being sent, the refusal itself always arrives.
  for (const auto& c : cases) {
    int fd = connect_to(r.server->port());
    send_text(fd, c.head + "Content-Length: " + std::to_string(250 * MiB) + "\r\n\r\n");
    EXPECT_EQ(status_line(read_until_closed(fd)), c.status) << c.what;
    ::close(fd);
  }
}

// Bodies up to their command's limit are read and reach the command (which answers 422 here:
// nothing in them is a valid argument); one byte more is refused before it is read.
TEST(BridgeGuard, BodiesWithinTheirLimitAreServed) {
  Running r;
  struct Case {
    const char* command;
    std::size_t length;
    const char* status;
  } cases[] = {
      {"play", 1 * MiB, "HTTP/1.1 422 Unprocessable Entity"},
      {"play", 1 * MiB + 1, "HTTP/1.1 413 Payload Too Large"},
      {"set_settings", 4 * MiB, "HTTP/1.1 422 Unprocessable Entity"},
      {"set_settings", 4 * MiB + 1, "HTTP/1.1 413 Payload Too Large"},
      {"screenshot_save_edit", 20 * MiB, "HTTP/1.1 422 Unprocessable Entity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bridge::body_limit(std::string("/ipc/") + c.command) >= c.length,
              std::string_view(c.status).find("422") != std::string_view::npos);
    int fd = connect_to(r.server->port());
    std::string head = std::string("POST /ipc/") + c.command + " HTTP/1.1\r\nHost: " + r.host() +
                       "\r\nx-ostrel-token: " + r.server->token() + "\r\nContent-Length: " + std::to_string(c.length) +
                       "\r\nConnection: close\r\n\r\n";
    send_text(fd, head);
    bool refused_early = std::string_view(c.status).find("413") != std::string_view::npos;
    if (!refused_early) {
      std::string body(c.length, ' ');
      body.front() = '[';
      body.back() = ']';
      send_text(fd, body);
    }
    EXPECT_EQ(status_line(read_until_closed(fd)), c.status) << c.command << " " << c.length;
    ::close(fd);
  }
  EXPECT_GE(r.server->peak_bytes_held(), 20 * MiB);  // the largest body was held once, whole
}

// Bytes held by all connections together are bounded: a body that would pass the total is
// refused (503) before it is read, while the one being read goes on.
TEST(BridgeGuard, BytesInFlightAreBounded) {
  bridge::Limits limits = patient_limits();
  limits.max_bytes_in_flight = 1 * MiB;
  Running r(limits);
  auto head = [&](std::size_t length) {
    return "POST /ipc/play HTTP/1.1\r\nHost: " + r.host() + "\r\nx-ostrel-token: " + r.server->token() +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  };
  int first = connect_to(r.server->port());
  send_text(first, head(800 * 1024) + "[");  // its body is under way
  // The server has the first head once a page request behind it on another connection is served.
  int probe = connect_to(r.server->port());
  send_text(probe, "GET / HTTP/1.1\r\nHost: " + r.host() + "\r\nConnection: close\r\n\r\n");
  read_until_closed(probe);
  ::close(probe);
  int second = connect_to(r.server->port());
  send_text(second, head(800 * 1024));
  EXPECT_EQ(status_line(read_until_closed(second)), "HTTP/1.1 503 Service Unavailable");
  ::close(second);
  send_text(first, std::string(800 * 1024 - 2, ' ') + "]");
  EXPECT_EQ(status_line(read_until_closed(first)), "HTTP/1.1 422 Unprocessable Entity");
  ::close(first);
  EXPECT_LE(r.server->peak_bytes_held(), 1 * MiB);
}

TEST(BridgeGuard, UnparsableContentLengthIsABadRequest) {
  Running r;
  const char* lengths[] = {"-1", "+2", "100000000000000000000000", "1e3", "0x10", "", "2;x", "12, 12"};
  for (const char* length : lengths) {
    int fd = connect_to(r.server->port());
    // Were the length read as 0, the body would be served as the next request.
    std::string next = "GET / HTTP/1.1\r\nHost: " + r.host() + "\r\n\r\n";
    send_text(fd, "POST /ipc/analytics_track HTTP/1.1\r\nHost: " + r.host() + "\r\nx-ostrel-token: " +
                      r.server->token() + "\r\nContent-Length: " + length + "\r\n\r\n" + next);
    std::string answer = read_until_closed(fd);
    ::close(fd);
    EXPECT_EQ(status_line(answer), "HTTP/1.1 400 Bad Request") << "[" << length << "]";
    EXPECT_EQ(answer.find("HTTP/1.1", 5), std::string::npos) << "[" << length << "]";
  }
  int fd = connect_to(r.server->port());
  send_text(fd, "POST /ipc/analytics_track HTTP/1.1\r\nHost: " + r.host() + "\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(status_line(read_until_closed(fd)), "HTTP/1.1 400 Bad Request");
  ::close(fd);
}

TEST(BridgeGuard, AHeadIsLimitedAsItArrives) {
  Running r;
  int fd = connect_to(r.server->port());
  send_text(fd, "GET / HTTP/1.1\r\nHost: " + r.host() + "\r\n");
  // Header lines without end: the server stops at 64 KiB, long before this is all sent.
  std::string line = "X-Filler: " + std::string(1000, 'a') + "\r\n";
  std::size_t sent = 0;
  for (int i = 0; i < 1000; ++i) {
    ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string answer = read_until_closed(fd);
  ::close(fd);
  if (!answer.empty()) EXPECT_EQ(status_line(answer), "HTTP/1.1 431 Request Header Fields Too Large");
  EXPECT_LT(r.server->peak_bytes_held(), 2 * bridge::kMaxHead);
}

// An idle half-head, a head trickled byte by byte and a body that stops midway are all closed
// once their time is up; a call on another connection is served meanwhile. The time-outs lie far
// above that call's time on a loaded machine, and the trickle lasts far longer than they do.
TEST(BridgeGuard, SlowHeadsAndBodiesAreClosedAfterTheTimeOut) {
  bridge::Limits limits;
  limits.head_timeout = std::chrono::seconds(5);
  limits.body_timeout = std::chrono::seconds(5);
  Running r(limits);
  std::string call_head = "POST /ipc/analytics_track HTTP/1.1\r\nHost: " + r.host() + "\r\nx-ostrel-token: " +
                          r.server->token() + "\r\nContent-Length: 12\r\n\r\n";

  int idle = connect_to(r.server->port());
  send_text(idle, "POST /ipc/analytics_track HTTP/1.1\r\nHost: " + r.host() + "\r\n");

  int trickle = connect_to(r.server->port());
  std::atomic<bool> trickle_cut{false};
  std::thread trickler([&] {
    std::string head = "GET / HTTP/1.1\r\nHost: " + r.host() + "\r\n" + std::string(12000, 'X');
    for (char ch : head) {
      if (::send(trickle, &ch, 1, MSG_NOSIGNAL) <= 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    trickle_cut = true;
  });

  int half_body = connect_to(r.server->port());
  send_text(half_body, call_head + "{\"na");

  auto fine = ipc_client::call(r.info(), "analytics_track", R"({"name":"x"})");
  EXPECT_EQ(fine.status, ipc_client::CallResult::resolved) << fine.body;

  EXPECT_EQ(read_until_closed(idle), "");
  EXPECT_EQ(read_until_closed(half_body), "");
  std::string trickled = read_until_closed(trickle);
  EXPECT_EQ(trickled.find("TIMEOUT"), std::string::npos);
  ::shutdown(trickle, SHUT_RDWR);
  trickler.join();
  for (int fd : {idle, trickle, half_body}) ::close(fd);
}

// 1,100 connections that never finish a head, with descriptors plentiful and then with the
// process at its descriptor limit: a valid call still goes through.
TEST(BridgeGuard, ThousandsOfIdleConnectionsDoNotStopAValidCall) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  auto open_now = [] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  struct Case {
    const char* what;
    bool tight;  // the soft limit leaves the server only a few descriptors
  } cases[] = {{"descriptors to spare", false}, {"at the descriptor limit", true}};
  for (const auto& c : cases) {
    bridge::Limits limits = patient_limits();
    if (c.tight) limits.max_connections = 100000;  // the descriptor limit is what stops it
    // In the tight case the connections wait in the kernel's queue until the limit is set.
    Running r(limits, !c.tight);
    rlimit wide = saved;
    wide.rlim_cur = std::min<rlim_t>(saved.rlim_max, 8192);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &wide), 0);
    if (wide.rlim_cur < 1300) GTEST_SKIP() << "the descriptor limit is too low for 1,100 connections";
    std::vector<int> idle;
    for (int i = 0; i < 1100; ++i) {
      int fd = connect_to(r.server->port());
      ASSERT_GE(fd, 0) << i;
      if (i % 2) send_text(fd, "POST /ipc/get_settings HTTP/1.1\r\nHost: " + r.host() + "\r\n");
      idle.push_back(fd);
    }
    // The valid caller's socket is made now: at the limit, the server may hold every free slot.
    int caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval guard{support::kEventCeiling.count(), 0};
    ::setsockopt(caller, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (c.tight) {
      rlimit tight = wide;
      tight.rlim_cur = open_now() + 16;
      ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
      r.serve();
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(r.server->port());
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    send_text(caller, "POST /ipc/analytics_track HTTP/1.1\r\nHost: " + r.host() + "\r\nx-ostrel-token: " +
                          r.server->token() + "\r\nContent-Length: 12\r\nConnection: close\r\n\r\n{\"name\":\"x\"}");
    std::string answer = read_until_closed(caller);
    ::close(caller);
    ::setrlimit(RLIMIT_NOFILE, &wide);
    EXPECT_EQ(status_line(answer), "HTTP/1.1 200 OK") << c.what << ": " << answer;
    for (int fd : idle) ::close(fd);
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
}

// Another local program floods the bridge with connections that never show the token (idle ones
// and heads of 64 KiB that never end), reconnecting each one the bridge sheds, while ostrel-ipc
// calls it from several threads: every call is answered, none is taken for an impostor.
TEST(BridgeGuard, AFloodOfTokenlessConnectionsDoesNotFailTheClient) {
  Running r;
  std::atomic<bool> stop{false};
  std::atomic<int> reconnects{0};
  auto open_flood_connection = [&](int i) {
    int fd = connect_to(r.server->port());
    if (fd >= 0 && i % 2) {
      // A head that never ends: 64 KiB of one header, sent without its blank line.
      timeval brief{0, 200000};
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &brief, sizeof brief);
      std::string head = "POST /ipc/get_settings HTTP/1.1\r\nHost: " + r.host() + "\r\nX-Pad: ";
      head += std::string(64 * 1024 - head.size() - 8, 'a');
      ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    }
    return fd;
  };
  std::vector<std::thread> flood;
  for (int t = 0; t < 4; ++t) {
    flood.emplace_back([&, t] {
      std::vector<pollfd> fds;
      for (int i = 0; i < 50; ++i) fds.push_back({open_flood_connection(t * 50 + i), POLLIN, 0});
      while (!stop) {
        ::poll(fds.data(), fds.size(), 20);
        for (std::size_t i = 0; i < fds.size(); ++i) {
          if (fds[i].fd >= 0 && !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
          if (fds[i].fd >= 0) ::close(fds[i].fd);
          fds[i] = {open_flood_connection(static_cast<int>(i)), POLLIN, 0};
          reconnects++;
        }
      }
      for (auto& p : fds)
        if (p.fd >= 0) ::close(p.fd);
    });
  }
  // The flood fills the bridge before the first call.
  ASSERT_TRUE(support::wait_until([&] { return reconnects.load() > 0; })) << "the bridge never shed a connection";
  std::atomic<int> answered{0};
  std::vector<std::string> failures(40);
  std::vector<std::thread> callers;
  for (int t = 0; t < 8; ++t) {
    callers.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        auto result = ipc_client::call(r.info(), "analytics_track", R"({"name":"x"})");
        if (result.status == ipc_client::CallResult::resolved) answered++;
        else failures[t * 5 + i] = result.body;
      }
    });
  }
  for (auto& c : callers) c.join();
  stop = true;
  for (auto& f : flood) f.join();
  EXPECT_EQ(answered.load(), 40);
  for (const auto& f : failures)
    if (!f.empty()) ADD_FAILURE() << f;
}

// The listening socket and every accepted connection are close-on-exec.
TEST(BridgeGuard, ItsSocketsAreCloseOnExec) {
  Running r;
  int client = connect_to(r.server->port());
  send_text(client, "GET / HTTP/1.1\r\nHost: " + r.host() + "\r\n\r\n");
  char byte;
  ASSERT_GT(::recv(client, &byte, 1, 0), 0);  // accepted and served: the server's end exists
  int found = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(e.path().filename().c_str());
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (fd == client || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET ||
        ntohs(a.sin_port) != r.server->port())
      continue;
    ++found;
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
  }
  EXPECT_GE(found, 2);  // the listener and the accepted connection
  ::close(client);
}

// After a crash the old port may belong to anyone. A bridge file whose lock nobody holds is
// dropped unread; a file still locked but naming a port another program took never gets that
// program the token: the server must prove it knows the token first.
TEST(BridgeGuard, AnotherProgramOnTheBridgesPortGetsNoToken) {
  // The impostor: a listener that records what reaches it and answers every request with 200.
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  std::uint16_t port = ntohs(a.sin_port);
  std::string heard;
  std::atomic<bool> stop{false};
  std::thread impostor([&] {
    while (!stop) {
      int c = ::accept(listener, nullptr, nullptr);
      if (c < 0) return;
      timeval t{2, 0};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
      char buf[4096];
      ssize_t n;
      while ((n = ::recv(c, buf, sizeof buf, 0)) > 0) {
        heard.append(buf, static_cast<std::size_t>(n));
        std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + std::string(64, '0');
        ::send(c, ok.data(), ok.size(), MSG_NOSIGNAL);
      }
      ::close(c);
    }
  });
  const std::string token(64, 'f');
  std::string url = "http://127.0.0.1:" + std::to_string(port);

  // A file left by a launcher that is gone: nobody holds its lock.
  fs::path file = bridge_access::bridge_file_path();
  fs::create_directories(file.parent_path());
  std::ofstream(file) << R"({"url":")" << url << R"(","token":")" << token << R"(","pid":999999})";
  EXPECT_FALSE(ipc_client::read_bridge_info());
  EXPECT_FALSE(fs::exists(file));

  // A file this process holds (so it counts as live) naming the impostor's port.
  ASSERT_TRUE(bridge::write_bridge_file(url, token));
  auto info = ipc_client::read_bridge_info();
  ASSERT_TRUE(info);
  auto r = ipc_client::call(*info, "sign_in", R"({"secret":"arguments"})");
  EXPECT_EQ(r.status, ipc_client::CallResult::unreachable);
  EXPECT_FALSE(ipc_client::follow_events(*info, [](const std::string&) { return true; }));
  bridge::remove_bridge_file();

  stop = true;
  ::shutdown(listener, SHUT_RDWR);
  ::close(listener);
  impostor.join();
  EXPECT_NE(heard.find("GET /challenge?nonce="), std::string::npos);
  EXPECT_EQ(heard.find(token), std::string::npos);
  EXPECT_EQ(heard.find("secret"), std::string::npos);
}

TEST(BridgeGuard, ChallengeAnswers) {
  std::string nonce(32, 'a');
  std::string proof = bridge_access::challenge_answer("token", nonce);
  EXPECT_EQ(proof.size(), 64u);
  EXPECT_NE(proof, bridge_access::challenge_answer("other", nonce));
  for (const char* bad : {"", "abc", "ABCDEFABCDEFABCDEFABCDEFABCDEFAB", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"})
    EXPECT_EQ(bridge_access::challenge_answer("token", bad), "") << bad;
  EXPECT_EQ(bridge_access::challenge_answer("token", std::string(129, 'a')), "");
}
