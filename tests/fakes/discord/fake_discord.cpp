/*
 * Listens on a Unix socket and speaks a framed protocol: an 8-byte header with opcode and length,
 * then the payload. An acceptor thread gives each connection its own serving thread, which records
 * complete frames and replies by opcode and the chosen Answer. The recorded frames and counters
 * are shared under m_, and cv_ wakes tests waiting on them. Descriptors stay open until the
 * destructor, even after their serving thread has ended.
 */
#include "fake_discord.hpp"

#include <cstring>
#include <stdexcept>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fakes {
namespace {

// Writes both numbers low byte first: length 5 becomes 05 00 00 00.
std::string header(std::uint32_t opcode, std::uint32_t length) {
  std::string h;
  for (std::uint32_t v : {opcode, length})
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return h;
}

// Returns false on end of stream or error, even when part of the bytes arrived, so a frame cut
// short is not recorded.
bool read_exact(int fd, char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t k = ::recv(fd, out + got, n - got, 0);
    if (k <= 0) return false;
    got += static_cast<std::size_t>(k);
  }
  return true;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t k = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (k <= 0) return;
    sent += static_cast<std::size_t>(k);
  }
}

}  // namespace

FakeDiscord::FakeDiscord(std::filesystem::path dir, int index, Answer answer)
    : path_(dir / ("discord-ipc-" + std::to_string(index))), answer_(answer) {
  std::filesystem::create_directories(dir);
  // A socket file left at this path would make bind fail with "address in use".
  std::filesystem::remove(path_);
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::listen(listen_fd_, 8) != 0 || ::pipe(stop_) != 0)
    throw std::runtime_error("fake discord: cannot listen on " + path_.string());
  // Started last, because throwing from the constructor with a running thread member would
  // terminate the program.
  acceptor_ = std::thread([this] { accept_loop(); });
}

FakeDiscord::~FakeDiscord() {
  ::write(stop_[1], "x", 1);
  // The acceptor ends first, so no thread or descriptor is added while the lists are walked. The
  // shutdown then wakes serving threads blocked in recv, and closing waits for their join, so no
  // descriptor number is reused under a running thread.
  acceptor_.join();
  drop_connections();
  for (auto& t : threads_) t.join();
  for (int fd : open_fds_) ::close(fd);
  ::close(listen_fd_);
  ::close(stop_[0]);
  ::close(stop_[1]);
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

void FakeDiscord::accept_loop() {
  // wait-bound: serves until the destructor writes to the stop pipe.
  for (;;) {
    pollfd p[2] = {{listen_fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    // Checked before accepting, so a connection still waiting when the stop arrives is not taken.
    if (p[1].revents) return;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(m_);
    int id = connections_++;
    open_fds_.push_back(fd);
    threads_.emplace_back([this, fd, id] { serve(fd, id); });
  }
}

void FakeDiscord::serve(int fd, int id) {
  bool answered = false;
  for (;;) {
    char h[8];
    if (!read_exact(fd, h, 8)) break;
    std::uint32_t op = 0, len = 0;
    // Copies in host byte order, which agrees with header() on a little-endian machine.
    std::memcpy(&op, h, 4);
    std::memcpy(&len, h + 4, 4);
    std::string payload(len, '\0');
    if (len > 0 && !read_exact(fd, payload.data(), len)) break;
    {
      std::lock_guard lock(m_);
      frames_.push_back({id, op, payload});
    }
    cv_.notify_all();
    // Only the first opcode 0 frame of a connection gets the chosen answer; later ones are just
    // recorded. Opcode 1 frames are answered in every mode, Answer::never included.
    if (op == 0 && !answered) {
      answered = true;
      switch (answer_) {
        case Answer::ready: {
          std::string body = R"({"cmd":"DISPATCH","data":{"v":1},"evt":"READY","nonce":null})";
          write_all(fd, header(1, static_cast<std::uint32_t>(body.size())) + body);
          break;
        }
        case Answer::not_json:
          write_all(fd, header(1, 5) + "hello");
          break;
        case Answer::huge_length:
          // Announces 4294967295 bytes and sends none, leaving the connection open, so a client
          // that trusts the length would wait or allocate for it.
          write_all(fd, header(1, 0xffffffffu));
          break;
        case Answer::never:
          break;
      }
    } else if (op == 1) {
      // Discord answers every command; the launcher must not let these pile up.
      std::string body = R"({"cmd":"SET_ACTIVITY","evt":null})";
      write_all(fd, header(1, static_cast<std::uint32_t>(body.size())) + body);
    }
  }
  {
    std::lock_guard lock(m_);
    // Counts finished serving loops, whether the peer hung up or drop_connections ended them.
    ++closed_;
  }
  cv_.notify_all();
}

std::vector<DiscordFrame> FakeDiscord::frames() const {
  std::lock_guard lock(m_);
  return frames_;
}

int FakeDiscord::connections() const {
  std::lock_guard lock(m_);
  return connections_;
}

int FakeDiscord::closed() const {
  std::lock_guard lock(m_);
  return closed_;
}

// The ceiling only ends a test whose frames never come; a loaded machine stays far below it.
constexpr std::chrono::seconds kFramesCeiling{300};

// The predicate runs with m_ held, so it must use the vector it is given and not call frames() or
// connections(), which would lock again. The result is false if it still fails at the ceiling.
bool FakeDiscord::wait_for(const std::function<bool(const std::vector<DiscordFrame>&)>& done) const {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, kFramesCeiling, [&] { return done(frames_); });
}

bool FakeDiscord::wait_closed(int n) const {
  std::unique_lock lock(m_);
  return cv_.wait_for(lock, kFramesCeiling, [&] { return closed_ >= n; });
}

void FakeDiscord::drop_connections() {
  std::lock_guard lock(m_);
  // Shutting down instead of closing makes the blocked recv return, so each serving thread ends by
  // itself. The listener keeps accepting new connections.
  for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
}

}  // namespace fakes
