// The bridge and the store link meet the same malformed requests: both refuse each with the same
// status line, before any body is read, and a head that never ends is closed without an answer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bridge/bridge.hpp"
#include "http_server/message.hpp"
#include "store_ipc/store_link.hpp"
#include "support/peer.hpp"
#include "test_state.hpp"

namespace {

// How a server is addressed: its port and a head that passes its checks, less the blank line.
struct Served {
  const char* name;
  std::uint16_t port = 0;
  std::string request_line;
  std::string fields;  // header lines, each ending in CR LF
  std::string good_body;  // a body the route serves
  const char* good_status;
};

class Servers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bridge::Options o;
    o.state = &fakes::test_state();
    // The store link's head time-out (it keeps its own): the slow case is quick enough, and it
    // lies far above a whole head's time on a loaded machine.
    o.limits.head_timeout = store_ipc::kHeadTimeout;
    bridge_ = new bridge::Server(o);
    ASSERT_TRUE(bridge_->start());
    loop_ = new std::thread([] { bridge_->run(); });

    auto& state = fakes::test_state();
    state.runtime().spawn(store_ipc::run_store_link_server(state), "store link");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!store_ipc::published_endpoint() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(store_ipc::published_endpoint());
  }
  static void TearDownTestSuite() {
    bridge_->stop();
    loop_->join();
    delete loop_;
    delete bridge_;
  }

  static std::vector<Served> served() {
    const auto link = *store_ipc::published_endpoint();
    const std::string host = "127.0.0.1:" + std::to_string(bridge_->port());
    return {
        {"bridge", bridge_->port(), "POST /ipc/analytics_track HTTP/1.1",
         "Host: " + host + "\r\nx-ostrel-token: " + bridge_->token() + "\r\n", R"({"name":"x"})", "HTTP/1.1 200 OK"},
        {"store link", link.port, "POST /checkout HTTP/1.1", "Host: 127.0.0.1\r\nx-ostrel-launcher: " + link.token + "\r\n",
         R"({"url": "https://store.ostrel.dev/checkout"})", "HTTP/1.1 204 No Content"},
    };
  }

  static std::string exchange(std::uint16_t port, const std::string& bytes) {
    int fd = support::connect_loopback(port);
    if (fd < 0) return "no connection";
    support::send_all(fd, bytes);
    std::string answer = support::read_until_closed(fd);
    ::close(fd);
    return answer;
  }

  static inline bridge::Server* bridge_ = nullptr;
  static inline std::thread* loop_ = nullptr;
};

TEST_F(Servers, RefuseTheSameMalformedHeadsAlike) {
  const std::string own_origin = "Origin: http://127.0.0.1:" + std::to_string(bridge_->port()) + "\r\n";
  struct Case {
    const char* what;
    std::string request_line;  // empty: the server's own
    std::string fields;        // after the server's own
    const char* status;        // empty: closed without an answer
    bool without_host = false;  // the server's own fields less its Host
  } cases[] = {
      {"a length with letters after its digits", "", "Content-Length: 12abc\r\n", "HTTP/1.1 400 Bad Request"},
      {"a negative length", "", "Content-Length: -1\r\n", "HTTP/1.1 400 Bad Request"},
      {"two lengths that disagree", "", "Content-Length: 2\r\nContent-Length: 3\r\n", "HTTP/1.1 400 Bad Request"},
      {"a length past 64 bits", "", "Content-Length: 100000000000000000000000\r\n", "HTTP/1.1 400 Bad Request"},
      {"a body too large for the route", "", "Content-Length: 104857600\r\n", "HTTP/1.1 413 Payload Too Large"},
      {"a chunked body", "", "Transfer-Encoding: chunked\r\n", "HTTP/1.1 413 Payload Too Large"},
      {"a request line of one word", "GARBAGE", "", "HTTP/1.1 400 Bad Request"},
      {"an unknown version", "POST /checkout HTTP/1.7", "", "HTTP/1.1 400 Bad Request"},
      {"a header line without a colon", "", "X-Broken\r\n", "HTTP/1.1 400 Bad Request"},
      {"white space before a colon", "", "Content-Length : 2\r\n", "HTTP/1.1 400 Bad Request"},
      {"a folded header line", "", "X-A: a\r\n folded\r\n", "HTTP/1.1 400 Bad Request"},
      {"a bare line feed hiding a length", "", "X-A: a\nContent-Length: 2\r\n", "HTTP/1.1 400 Bad Request"},
      {"a second Host", "", "Host: evil.example\r\n", "HTTP/1.1 400 Bad Request"},
      {"a second Host in other letters", "", "hOST: evil.example\r\n", "HTTP/1.1 400 Bad Request"},
      {"no Host", "", "", "HTTP/1.1 400 Bad Request", true},
      {"two Origins", "", own_origin + "Origin: http://evil.example\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const Served& s : served()) {
    for (const auto& c : cases) {
      std::string own = s.fields;
      if (c.without_host) own.erase(own.find("Host: "), own.find("\r\n", own.find("Host: ")) + 2 - own.find("Host: "));
      std::string head = (c.request_line.empty() ? s.request_line : c.request_line) + "\r\n" + own + c.fields + "\r\n";
      std::string answer = exchange(s.port, head);
      EXPECT_EQ(support::status_line(answer), c.status) << s.name << ": " << c.what;
      EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << s.name << ": " << c.what;
    }
    // A head that reaches 64 KiB without ending. Exactly that much is sent: bytes the server
    // leaves unread would turn its close into a reset that can swallow the answer.
    std::string head = s.request_line + "\r\n" + s.fields + "X-Filler: ";
    head.resize(http_server::kMaxHead, 'a');
    EXPECT_EQ(support::status_line(exchange(s.port, head)), "HTTP/1.1 431 Request Header Fields Too Large") << s.name;
  }
}

// A whole head of exactly 64 KiB (its blank line included) is served; one byte more is refused.
TEST_F(Servers, AHeadOfExactlyTheLimitIsServed) {
  for (const Served& s : served()) {
    auto head_of = [&](std::size_t size) {
      std::string head = s.request_line + "\r\n" + s.fields + "Content-Length: " + std::to_string(s.good_body.size()) +
                         "\r\nConnection: close\r\nX-Filler: ";
      head.resize(size - 4, 'a');
      return head + "\r\n\r\n";
    };
    std::string answer = exchange(s.port, head_of(http_server::kMaxHead) + s.good_body);
    EXPECT_EQ(support::status_line(answer), s.good_status) << s.name << ": " << answer.substr(0, 200);
    // Sent without its body, and its first byte apart, so that the server, reading at most the
    // limit before it refuses, most likely takes in every byte (unread bytes could reset the
    // connection before its answer is read).
    const std::string over = head_of(http_server::kMaxHead + 1);
    int fd = support::connect_loopback(s.port);
    ASSERT_GE(fd, 0);
    support::send_all(fd, over.substr(0, 1));
    support::send_all(fd, over.substr(1));
    EXPECT_EQ(support::status_line(support::read_until_closed(fd)), "HTTP/1.1 431 Request Header Fields Too Large") << s.name;
    ::close(fd);
  }
}

// A method a route does not take is answered 405 with the methods it does take.
TEST_F(Servers, AWrongMethodIsToldTheAllowedOnes) {
  const std::string fields = "Host: 127.0.0.1:" + std::to_string(bridge_->port()) + "\r\nx-ostrel-token: " +
                             bridge_->token() + "\r\nConnection: close\r\n\r\n";
  struct Case {
    const char* request_line;
    const char* allow;
  } cases[] = {
      {"GET /ipc/get_settings HTTP/1.1", "Allow: POST\r\n"},
      {"POST /events HTTP/1.1", "Allow: GET\r\n"},
      {"PUT /challenge?nonce=abc HTTP/1.1", "Allow: GET\r\n"},
      {"DELETE /index.html HTTP/1.1", "Allow: GET, HEAD\r\n"},
  };
  for (const auto& c : cases) {
    std::string answer = exchange(bridge_->port(), std::string(c.request_line) + "\r\n" + fields);
    EXPECT_EQ(support::status_line(answer), "HTTP/1.1 405 Method Not Allowed") << c.request_line;
    EXPECT_NE(answer.find(c.allow), std::string::npos) << c.request_line << ": " << answer;
  }
}

// A head that stops midway is closed once its time is up, without an answer; the same server then
// answers a whole request.
TEST_F(Servers, CloseAHeadThatNeverEndsAndServeTheNext) {
  for (const Served& s : served()) {
    EXPECT_EQ(exchange(s.port, s.request_line + "\r\n" + s.fields), "") << s.name;
    std::string answer = exchange(s.port, s.request_line + "\r\n" + s.fields + "Content-Length: " +
                                              std::to_string(s.good_body.size()) + "\r\nConnection: close\r\n\r\n" +
                                              s.good_body);
    EXPECT_EQ(support::status_line(answer), s.good_status) << s.name << ": " << answer;
  }
}

}  // namespace
