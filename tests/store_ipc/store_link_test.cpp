// The store link as another local program meets it: no token is needed to connect, so idle
// connections, half-sent heads and floods of them must never take the launcher down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "store_ipc/store_link.hpp"
#include "support/peer.hpp"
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

}  // namespace
