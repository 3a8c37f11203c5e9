// The store link as another local program meets it: no token is needed to connect, so idle
// connections, half-sent heads and floods of them must never take the launcher down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/ioctl.h>
#include <thread>
#include <vector>

#include "store_ipc/store_link.hpp"
#include "support/peer.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"

namespace {

// The store link of this program, started once; its endpoint.
const store_ipc::Endpoint& link() {
  static const store_ipc::Endpoint endpoint = [] {
    auto& state = fakes::test_state();
    state.runtime().spawn(store_ipc::run_store_link_server(state), "store link");
    // The server publishes within milliseconds; the ceiling is for a loaded machine.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!store_ipc::published_endpoint() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto published = store_ipc::published_endpoint();
    return published ? *published : store_ipc::Endpoint{};
  }();
  return endpoint;
}

std::string checkout_request(const std::string& token) {
  const std::string body = R"({"url": "https://store.ostrel.dev/checkout?item=cape"})";
  return "POST /checkout HTTP/1.1\r\nHost: 127.0.0.1\r\nx-ostrel-launcher: " + token +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The server's ends of its connections: sockets of this program bound to the link's port other
// than the listener, by their peer's port.
std::vector<std::pair<int, std::uint16_t>> server_ends() {
  std::vector<std::pair<int, std::uint16_t>> ends;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(e.path().filename().c_str());
    sockaddr_in a{}, peer{};
    socklen_t len = sizeof a, peer_len = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && a.sin_family == AF_INET &&
        ntohs(a.sin_port) == link().port && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) == 0)
      ends.emplace_back(fd, ntohs(peer.sin_port));
  }
  return ends;
}

std::uint16_t local_port(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

// True once the server holds the connection of `client` and has read everything sent on it.
bool server_has_read(int client) {
  for (auto [fd, peer] : server_ends()) {
    int unread = -1;
    if (peer == local_port(client) && ::ioctl(fd, FIONREAD, &unread) == 0) return unread == 0;
  }
  return false;
}

// Connections that stay silent or stop midway through their head are closed by the server once
// their time is up, without an answer; the server goes on serving: a checkout after them opens.
TEST(StoreLinkServer, IdleAndHalfSentConnectionsAreClosedAndServingGoesOn) {
  ASSERT_NE(link().port, 0);
  ASSERT_GE(support::raise_descriptor_limit(8192), 2300u) << "too few descriptors for 1,000 connections";
  const std::string half_head = "POST /checkout HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le";
  struct Case {
    const char* what;
    int count;
    bool half_sent_every_other;  // else every connection sends nothing at all
  } cases[] = {
      {"one idle connection", 1, false},
      {"100 idle connections", 100, false},
      {"100 connections, half of them with half a head", 100, true},
      {"1,000 connections, half of them with half a head", 1000, true},
  };
  for (const auto& c : cases) {
    std::vector<int> peers;
    for (int i = 0; i < c.count; ++i) {
      int fd = support::connect_loopback(link().port);
      ASSERT_GE(fd, 0) << c.what << ": connection " << i;
      if (c.half_sent_every_other && i % 2) support::send_all(fd, half_head);
      peers.push_back(fd);
    }
    for (int fd : peers) {
      EXPECT_EQ(support::read_until_closed(fd), "") << c.what;
      ::close(fd);
    }
    int fd = support::connect_loopback(link().port);
    ASSERT_GE(fd, 0) << c.what;
    support::send_all(fd, checkout_request(link().token));
    EXPECT_EQ(support::status_line(support::read_until_closed(fd)), "HTTP/1.1 204 No Content") << c.what;
    ::close(fd);
  }
}

// A flood of idle connections holds at most the cap of descriptors in the launcher: past it the
// oldest are closed, and the newest caller is served.
TEST(StoreLinkServer, AFloodHoldsABoundedNumberOfDescriptors) {
  ASSERT_NE(link().port, 0);
  ASSERT_GE(support::raise_descriptor_limit(8192), 1000u);
  std::vector<int> peers;
  for (int i = 0; i < 300; ++i) {
    int fd = support::connect_loopback(link().port);
    ASSERT_GE(fd, 0) << i;
    peers.push_back(fd);
  }
  // Connections are taken in the order they came: once the caller is answered, all were taken.
  int caller = support::connect_loopback(link().port);
  support::send_all(caller, checkout_request(link().token));
  EXPECT_EQ(support::status_line(support::read_until_closed(caller)), "HTTP/1.1 204 No Content");
  ::close(caller);
  std::size_t held = 0;  // the server's ends: sockets of this program on the link's port
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(e.path().filename().c_str());
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && a.sin_family == AF_INET &&
        ntohs(a.sin_port) == link().port)
      ++held;
  }
  EXPECT_LE(held, store_ipc::kMaxConnections + 1) << "the listener and the connections still open";
  for (int fd : peers) {
    EXPECT_EQ(support::read_until_closed(fd), "");
    ::close(fd);
  }
}

// A checkout whose body follows its head is served to its end however many tokenless connections
// come meanwhile: past the cap only connections that have not shown the token in a whole head are
// closed. Each round sends the head, waits until the server has read it, opens more tokenless
// connections than the cap, waits until the server has closed the first of them (the cap was
// passed), then sends the body 50 ms after the head.
TEST(StoreLinkServer, ACheckoutUnderWayOutlastsAFloodOfTokenlessConnections) {
  ASSERT_NE(link().port, 0);
  ASSERT_GE(support::raise_descriptor_limit(8192), 1000u);
  const std::string request = checkout_request(link().token);
  const std::size_t head_end = request.find("\r\n\r\n") + 4;
  int served = 0;
  for (int round = 0; round < 100; ++round) {
    // Every connection of the round before is gone from the server.
    ASSERT_TRUE(support::wait_until([] { return server_ends().empty(); })) << round;
    int checkout = support::connect_loopback(link().port);
    ASSERT_GE(checkout, 0);
    const auto head_sent = std::chrono::steady_clock::now();
    support::send_all(checkout, request.substr(0, head_end));
    ASSERT_TRUE(support::wait_until([&] { return server_has_read(checkout); })) << round;
    std::vector<int> flood;
    for (std::size_t i = 0; i < store_ipc::kMaxConnections + 8; ++i) {
      int fd = support::connect_loopback(link().port);
      ASSERT_GE(fd, 0) << round << ": connection " << i;
      flood.push_back(fd);
    }
    EXPECT_EQ(support::read_until_closed(flood.front()), "") << round;
    std::this_thread::sleep_until(head_sent + std::chrono::milliseconds(50));
    support::send_all(checkout, request.substr(head_end));
    if (support::status_line(support::read_until_closed(checkout)) == "HTTP/1.1 204 No Content") ++served;
    ::close(checkout);
    for (int fd : flood) ::close(fd);
  }
  EXPECT_EQ(served, 100) << "checkouts served of 100";
}

}  // namespace
