/*
 * The first process to take an exclusive file lock becomes the primary and listens on a Unix
 * socket; a later one sends its launch there as one line of JSON and waits for "ok". The lock
 * alone decides who is primary, and the socket only carries messages. acquire alternates between
 * trying the lock and handing over, then starts a thread running serve, which passes valid
 * launches to the callback. The destructor wakes and joins that thread before it closes the
 * descriptors.
 */
#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fmt/format.h>

#include "util/json.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_message = 64 * 1024;

bool fill_address(const fs::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string& s = path.native();
  // The path must leave room for its ending NUL: with Linux's 108-byte sun_path, 107 bytes fit and
  // 108 are refused.
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

// Waits until `fd` is readable or `ms` pass; false on time-out or error.
bool wait_readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL makes a vanished peer an error return instead of a SIGPIPE, which by default
    // would end the process.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads up to a line break (not included) within `ms`; nothing on time-out, close or overflow.
std::optional<std::string> read_line(int fd, int ms) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char buf[4096];
  for (;;) {
    // The time left is worked out anew for each chunk, so a slow sender cannot stretch the limit:
    // of 3000 ms, a chunk at 1200 leaves 1800.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !wait_readable(fd, static_cast<int>(left.count()))) return std::nullopt;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    out.append(buf, static_cast<std::size_t>(n));
    if (auto nl = out.find('\n'); nl != std::string::npos) return out.substr(0, nl);
    if (out.size() > max_message) return std::nullopt;
  }
}

// Sends the launch to the socket's listener and waits for its answer.
bool hand_over(const fs::path& socket_path, const Launch& launch) {
  sockaddr_un addr;
  if (!fill_address(socket_path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    util::json::Json msg = {{"args", launch.args}, {"cwd", launch.cwd}};
    if (write_all(fd, util::json::dump_compact(msg) + "\n")) {
      auto answer = read_line(fd, 3000);
      ok = answer && *answer == "ok";
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

SingleInstance::Acquired SingleInstance::acquire(const fs::path& dir, std::string_view name, const Launch& launch,
                                                 std::function<void(Launch)> on_launch) {
  Acquired out;
  std::error_code ec;
  fs::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  fs::path lock_path = dir / (std::string(name) + ".lock");
  fs::path socket_path = dir / (std::string(name) + ".sock");
  // A flock belongs to the open file description, so close-on-exec matters: a started program that
  // inherited it could keep the lock held after this process ended.
  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) {
    out.error = fmt::format("cannot open {} ({})", lock_path.string(), std::strerror(errno));
    return out;
  }

  // The holder may still be starting (its socket not bound yet) or just ending (the lock about to
  // be free): try both for a few seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  for (;;) {
    if (::flock(lock_fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      out.error = fmt::format("cannot lock {} ({})", lock_path.string(), std::strerror(errno));
      ::close(lock_fd);
      return out;
    }
    if (hand_over(socket_path, launch)) {
      ::close(lock_fd);
      out.role = Role::handed_over;
      return out;
    }
    // Looked at only after a failed hand-over, which may itself wait 3 seconds for its answer, so
    // the loop can last longer than 4.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(lock_fd);
      out.error = "another copy is running but did not answer";
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  std::unique_ptr<SingleInstance> self(new SingleInstance());
  self->lock_fd_ = lock_fd;
  self->socket_path_ = socket_path;
  self->on_launch_ = std::move(on_launch);
  sockaddr_un addr;
  int fd = -1;
  if (fill_address(socket_path, addr) && (fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) >= 0) {
    ::unlink(socket_path.c_str());  // a former holder's socket; the lock says nobody uses it
    // bind creates the socket file under the umask, 0777 & ~0077 = 0700, which keeps other
    // ordinary users from connecting.
    mode_t old = ::umask(0077);
    bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 8) == 0;
    ::umask(old);
    if (bound) {
      self->listen_fd_ = fd;
    } else {
      ::close(fd);
    }
  }
  // The fields serve reads must be set before the thread starts. Without a socket or pipe there is
  // no thread, but the lock is held, so the caller is still primary.
  if (self->listen_fd_ >= 0 && ::pipe2(self->wake_fd_, O_CLOEXEC) == 0) {
    self->listener_ = std::thread([p = self.get()] { p->serve(); });
  }
  out.role = Role::primary;
  out.instance = std::move(self);
  return out;
}

// Runs on the listener thread and handles one connection at a time, callback included. The
// callback must not destroy the instance, since the destructor would then join its own thread.
void SingleInstance::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_[0], POLLIN, 0}};
    int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (fds[1].revents & (POLLIN | POLLHUP))) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int conn = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    // Only launches of the same user count.
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
      ::close(conn);
      continue;
    }
    std::optional<std::string> line = read_line(conn, 2000);
    Launch launch;
    bool valid = false;
    if (line) {
      util::json::Json j = util::json::Json::parse(*line, nullptr, false);
      if (j.is_object()) {
        valid = true;
        if (auto a = j.find("args"); a != j.end() && a->is_array())
          for (const auto& v : *a)
            if (v.is_string()) launch.args.push_back(v.get<std::string>());
        if (auto c = j.find("cwd"); c != j.end() && c->is_string()) launch.cwd = c->get<std::string>();
      }
    }
    // The answer goes out before the callback runs, so "ok" means received, not done, and a slow
    // callback does not use up the sender's 3 seconds.
    if (valid) write_all(conn, "ok\n");
    ::close(conn);
    if (valid && on_launch_) on_launch_(std::move(launch));
  }
}

// The order matters: the thread must end before its descriptors close, and the socket file is
// removed while the lock is still held, since afterwards a new primary may have bound its own
// there.
SingleInstance::~SingleInstance() {
  if (listener_.joinable()) {
    char b = 1;
    (void)!::write(wake_fd_[1], &b, 1);
    listener_.join();
  }
  for (int fd : wake_fd_)
    if (fd >= 0) ::close(fd);
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

}  // namespace platform
