#include "presence/ipc.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "util/digest.hpp"

namespace presence {
namespace {

using Clock = std::chrono::steady_clock;

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t get_u32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// nlohmann::json (not the ordered kind) keeps object keys sorted.
nlohmann::json activity(std::int64_t start_ms) {
  return {{"assets", {{"large_image", "brunde"}, {"large_text", "Ostrel"}}},
          {"details", "In the launcher"},
          {"timestamps", {{"start", start_ms}}},
          {"type", 0}};
}

std::string command(nlohmann::json act, long pid, const std::string& nonce) {
  nlohmann::json doc = {{"args", {{"activity", std::move(act)}, {"pid", pid}}}, {"cmd", "SET_ACTIVITY"}, {"nonce", nonce}};
  return doc.dump();
}

// Reads exactly n bytes before the deadline.
bool read_exact(int fd, unsigned char* out, std::size_t n, Clock::time_point deadline) {
  std::size_t got = 0;
  while (got < n) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    ssize_t k = ::recv(fd, out + got, n - got, 0);
    if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (k <= 0) return false;
    got += static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace

std::string frame(std::uint32_t opcode, const std::string& payload) {
  std::string out;
  out.reserve(8 + payload.size());
  put_u32(out, opcode);
  put_u32(out, static_cast<std::uint32_t>(payload.size()));
  out += payload;
  return out;
}

std::string handshake_payload(const std::string& client_id) {
  return nlohmann::json{{"client_id", client_id}, {"v", 1}}.dump();
}

std::string set_activity_payload(std::int64_t start_ms, long pid, const std::string& nonce) {
  return command(activity(start_ms), pid, nonce);
}

std::string clear_activity_payload(long pid, const std::string& nonce) { return command(nullptr, pid, nonce); }

bool DiscordIpc::connect() {
  close_quietly();
  std::filesystem::path dir = options_.dir;
  if (dir.empty()) {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (!run || !*run) return false;
    dir = run;
  }
  for (int i = 0; i <= 9; ++i) {
    if (try_socket(dir / ("discord-ipc-" + std::to_string(i)))) return true;
  }
  return false;
}

bool DiscordIpc::try_socket(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string p = path.string();
  if (p.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return false;
  }
  // Only a socket served by this user is Discord's: another user's squatter gets nothing.
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
    ::close(fd);
    return false;
  }
  // A peer that stops reading cannot block a write for longer than the time-out.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(options_.timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((options_.timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
  fd_ = fd;
  if (send_frame(0, handshake_payload(options_.client_id)) && read_answer()) return true;
  close_quietly();
  return false;
}

bool DiscordIpc::read_answer() {
  auto deadline = Clock::now() + options_.timeout;
  unsigned char header[8];
  if (!read_exact(fd_, header, sizeof(header), deadline)) return false;
  std::uint32_t length = get_u32(header + 4);
  if (length > max_frame_bytes) return false;
  std::string body(length, '\0');
  if (length > 0 && !read_exact(fd_, reinterpret_cast<unsigned char*>(body.data()), length, deadline)) return false;
  // nlohmann's parser rejects text that is not UTF-8.
  return nlohmann::json::accept(body);
}

bool DiscordIpc::discard_pending() {
  // Answers to earlier commands are never looked at; a peer that keeps sending more than this
  // between two of our frames is not a client worth keeping.
  char buf[4096];
  std::size_t total = 0;
  while (total < 4 * max_frame_bytes) {
    ssize_t k = ::recv(fd_, buf, sizeof(buf), MSG_DONTWAIT);
    if (k > 0) {
      total += static_cast<std::size_t>(k);
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;  // closed by the peer, or an error
  }
  return false;
}

bool DiscordIpc::send_frame(std::uint32_t opcode, const std::string& payload) {
  if (fd_ < 0) return false;
  std::string bytes = frame(opcode, payload);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t k = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    sent += static_cast<std::size_t>(k);
  }
  return true;
}

bool DiscordIpc::set_activity(std::int64_t start_ms) {
  return discard_pending() && send_frame(1, set_activity_payload(start_ms, ::getpid(), util::uuid_v4()));
}

bool DiscordIpc::clear_activity() {
  return discard_pending() && send_frame(1, clear_activity_payload(::getpid(), util::uuid_v4()));
}

void DiscordIpc::close() {
  if (fd_ < 0) return;
  discard_pending();
  send_frame(2, "{}");
  close_quietly();
}

void DiscordIpc::close_quietly() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace presence
