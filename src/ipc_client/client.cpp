/*
 * Talks to the running launcher over HTTP on the loopback address. read_bridge_info takes the port
 * and token from the launcher's file; call and follow_events then both go through
 * proven_connection, which opens a socket and has the server answer a challenge. The request that
 * carries the token is sent on that same socket, and only after the proof. call collects one whole
 * answer, while follow_events keeps reading and hands events to a callback until it declines or
 * the stream ends.
 */
#include "ipc_client/client.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/file.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>
#include <openssl/crypto.h>

#include "bridge_access/access.hpp"
#include "http_server/message.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"

namespace ipc_client {

namespace fs = std::filesystem;

std::optional<BridgeInfo> read_bridge_info() {
  fs::path file = bridge_access::bridge_file_path();
  // The launcher holds a lock on its file for as long as it runs. A file whose lock is free was
  // left by one that is gone: its port may now belong to anyone, so it is dropped, never used.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  // Asks for a shared lock without waiting: getting it shows that nobody holds an exclusive one,
  // and a refusal is taken to mean that the launcher still runs.
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::unlink(file.c_str());
    ::close(fd);
    return std::nullopt;
  }
  ::close(fd);
  auto text = util::read_file(file);
  if (!text.ok()) return std::nullopt;
  auto doc = util::json::Document::parse(*text);
  if (!doc.ok()) return std::nullopt;
  std::string url, token;
  auto u = doc->root().find("url");
  auto t = doc->root().find("token");
  if (!u || !t || !util::json::read(*u, url).ok() || !util::json::read(*t, token).ok()) return std::nullopt;
  const std::string prefix = "http://127.0.0.1:";
  if (url.rfind(prefix, 0) != 0) return std::nullopt;
  BridgeInfo info;
  info.port = static_cast<unsigned>(std::strtoul(url.c_str() + prefix.size(), nullptr, 10));
  info.token = token;
  if (info.port == 0 || info.port > 65535) return std::nullopt;
  return info;
}

namespace {

// The caller owns the returned descriptor and has to close it; after -1 nothing is left open.
int connect_to(const BridgeInfo& b) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(b.port));
  ::inet_pton(AF_INET, b.host.c_str(), &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool send_all(int fd, const std::string& data) {
  std::size_t off = 0;
  while (off < data.size()) {
    // send may take just part of the data, so the loop goes on from `off`. MSG_NOSIGNAL turns a
    // peer that has gone into a failed call; without it SIGPIPE would by default end the process.
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads one response (head and a body of its Content-Length) from a connection kept open.
// `whole` tells whether the peer sent a whole head before it ended or failed the checks.
std::optional<std::pair<http_server::ResponseHead, std::string>> read_one_response(int fd, bool* whole) {
  *whole = false;
  std::string got;
  char buf[4096];
  std::size_t end;
  while ((end = got.find("\r\n\r\n")) == std::string::npos) {
    // Tested before each read, so the text can pass 65536 bytes by at most one buffer of 4096.
    if (got.size() > 65536) {
      *whole = true;  // no bridge sends such a head
      return std::nullopt;
    }
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return std::nullopt;
    got.append(buf, static_cast<std::size_t>(n));
  }
  *whole = true;
  // From here on a failure, even a body cut short, is reported with `whole` set, and
  // server_knows_token makes that an impostor, not a busy bridge.
  auto head = http_server::parse_response_head(got.substr(0, end + 4));
  if (!head) return std::nullopt;
  // The connection stays open for the real request, so the end of the body cannot be found by
  // waiting for the peer to close; without a length the answer is refused.
  auto length_text = head->header("content-length");
  if (!length_text) return std::nullopt;
  std::size_t length = std::strtoul(length_text->c_str(), nullptr, 10);
  if (length > 4096) return std::nullopt;
  std::string body = got.substr(end + 4);
  while (body.size() < length) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return std::nullopt;
    body.append(buf, static_cast<std::size_t>(n));
  }
  if (body.size() != length) return std::nullopt;
  return std::make_pair(std::move(*head), std::move(body));
}

}  // namespace

// Leaves `fd` open whatever the result. The nonce is drawn anew on each call, so the answer to an
// earlier challenge does not fit this one. The token itself is not sent; the expected answer is
// computed here from token and nonce.
Proof server_knows_token(int fd, const BridgeInfo& b) {
  std::string nonce = util::to_hex(util::random_bytes(32));
  std::string req = fmt::format("GET /challenge?nonce={} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n\r\n", nonce, b.port);
  if (!send_all(fd, req)) return Proof::busy;
  bool whole = false;
  auto answer = read_one_response(fd, &whole);
  if (!answer) return whole ? Proof::impostor : Proof::busy;
  if (answer->first.status == 503) return Proof::busy;
  if (answer->first.status != 200) return Proof::impostor;
  std::string want = bridge_access::challenge_answer(b.token, nonce);
  // The lengths are compared first because CRYPTO_memcmp reads want.size() bytes from both sides;
  // its running time does not tell where they differ. Without the test for an empty `want`, an
  // empty body would count as a match.
  bool same = !want.empty() && answer->second.size() == want.size() &&
              CRYPTO_memcmp(answer->second.data(), want.data(), want.size()) == 0;
  return same ? Proof::proven : Proof::impostor;
}

namespace {

constexpr const char* kImpostor = "the program on the bridge's port is not the launcher that wrote the bridge file";
constexpr const char* kBusy = "the launcher's bridge was busy (too many connections) — try again in a moment";

// A connection to a server that proved it knows the token, or -1 with `why` set. A connection
// the bridge closed before its proof (it sheds waiting connections when flooded) is made again,
// with a growing pause, for a few seconds.
int proven_connection(const BridgeInfo& b, std::string& why) {
  auto pause = std::chrono::milliseconds(20);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    int fd = connect_to(b);
    // A failed connect ends the attempt at once; waiting is kept for a bridge that was reached but
    // busy.
    if (fd < 0) {
      why = "the launcher's bridge could not be reached";
      return -1;
    }
    Proof proof = server_knows_token(fd, b);
    if (proof == Proof::proven) return fd;
    ::close(fd);
    if (proof == Proof::impostor) {
      why = kImpostor;
      return -1;
    }
    // The coming pause is counted in, so no sleep is begun that would run past the limit. The
    // pauses are 20, 40, 80, 160 and 320 ms, then 500 ms each.
    if (std::chrono::steady_clock::now() + pause > give_up) {
      why = kBusy;
      return -1;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(500));
  }
}

}  // namespace

CallResult call(const BridgeInfo& b, const std::string& command, const std::string& args_json) {
  CallResult r;
  // The token goes only to a server that proves it already knows it.
  int fd = proven_connection(b, r.body);
  if (fd < 0) return r;
  std::string target;
  // Other bytes are percent-encoded so that the command stays one path segment: "a/b" becomes
  // "a%2Fb", and a line break cannot end the request line early.
  for (unsigned char c : command) {
    if (std::isalnum(c) || c == '_' || c == '-' || c == '.') target.push_back(char(c));
    else target += fmt::format("%{:02X}", c);
  }
  std::string req = fmt::format(
      "POST /ipc/{} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nx-ostrel-token: {}\r\nContent-Type: application/json\r\n"
      "Content-Length: {}\r\nConnection: close\r\n\r\n{}",
      target, b.port, b.token, args_json.size(), args_json);
  if (!send_all(fd, req)) {
    ::close(fd);
    r.body = "the launcher's bridge could not be reached";
    return r;
  }
  std::string resp;
  char buf[65536];
  // The request asked for `Connection: close`, so the end of the stream marks the end of the
  // answer.
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    resp.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  auto end = resp.find("\r\n\r\n");
  auto head = end == std::string::npos ? std::nullopt : http_server::parse_response_head(resp.substr(0, end + 4));
  if (!head) {
    r.body = "the launcher's bridge gave no answer";
    return r;
  }
  r.body = resp.substr(end + 4);
  // 200 and 422 hand the body on unchanged; another status replaces it with a message and leaves
  // r.status at its initial value.
  if (head->status == 200) r.status = CallResult::resolved;
  else if (head->status == 422) r.status = CallResult::rejected;
  else r.body = fmt::format("the launcher's bridge refused the call (HTTP {})", head->status);
  return r;
}

// Blocks, and runs `on_event` on the calling thread. Returns true when the callback asked to stop
// or the stream ended after an accepted head, and false when no connection was proven, the request
// could not be sent or the head was missing or not a 200.
bool follow_events(const BridgeInfo& b, const std::function<bool(const std::string&)>& on_event) {
  std::string why;
  int fd = proven_connection(b, why);
  if (fd < 0) return false;
  std::string req = fmt::format("GET /events?token={} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n\r\n", b.token, b.port);
  if (!send_all(fd, req)) {
    ::close(fd);
    return false;
  }
  std::string pending;
  bool head_done = false;
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    pending.append(buf, static_cast<std::size_t>(n));
    if (!head_done) {
      auto end = pending.find("\r\n\r\n");
      // The head may arrive in pieces; `pending` keeps them until the blank line is there.
      if (end == std::string::npos) continue;
      auto head = http_server::parse_response_head(pending.substr(0, end + 4));
      if (!head || head->status != 200) {
        ::close(fd);
        return false;
      }
      pending.erase(0, end + 4);
      head_done = true;
    }
    std::size_t pos;
    // One read may hold several events or part of one. With `data: 1`, a blank line and `da` in
    // `pending`, the callback gets "1" and "da" waits for the next read. A block that does not
    // start with "data: " is dropped.
    while ((pos = pending.find("\n\n")) != std::string::npos) {
      std::string block = pending.substr(0, pos);
      pending.erase(0, pos + 2);
      if (block.rfind("data: ", 0) == 0 && !on_event(block.substr(6))) {
        ::close(fd);
        return true;
      }
    }
  }
  ::close(fd);
  return head_done;
}

}  // namespace ipc_client
