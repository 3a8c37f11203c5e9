// A raw TCP peer of a loopback server, as another local program meets it: connect, send any
// bytes, read until the server closes. Every wait has a guard far above the normal time, so a
// server that never answers fails the test instead of hanging it.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "support/wait.hpp"

namespace support {

// A connected socket to 127.0.0.1:port, or -1.
inline int connect_loopback(std::uint16_t port, int guard_seconds = static_cast<int>(kEventCeiling.count())) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval guard{guard_seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// All of `s`, or as much as went out before the peer closed or the guard ran out: a big body is
// taken in parts by a slow reader.
inline void send_all(int fd, const std::string& s) {
  std::size_t off = 0;
  while (off < s.size()) {
    ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    off += static_cast<std::size_t>(n);
  }
}

// Everything until the server closes; "TIMEOUT" appended when the guard ran out first.
inline std::string read_until_closed(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) out += "TIMEOUT";
    return out;
  }
}

inline std::string status_line(const std::string& response) { return response.substr(0, response.find("\r\n")); }

// Raises the soft descriptor limit to `wanted` (or the hard limit); the limit now in force.
inline rlim_t raise_descriptor_limit(rlim_t wanted) {
  rlimit now{};
  if (::getrlimit(RLIMIT_NOFILE, &now) != 0) return 0;
  if (now.rlim_cur >= wanted) return now.rlim_cur;
  now.rlim_cur = std::min(now.rlim_max, wanted);
  ::setrlimit(RLIMIT_NOFILE, &now);
  ::getrlimit(RLIMIT_NOFILE, &now);
  return now.rlim_cur;
}

}  // namespace support
