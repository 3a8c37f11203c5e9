// The fake services' listener: TLS on 127.0.0.1, one thread per connection, HTTP/1.1 with
// keep-alive, routing by Host and path, a request log and shaped answers.
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <openssl/err.h>

#include "certs.hpp"
#include "fakes.hpp"
#include "util/text.hpp"

namespace fakes {

namespace fs = std::filesystem;

namespace {

// Checked before each read of a head, so the buffer can pass this limit by one read before the
// connection is dropped.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 512u * 1024 * 1024;
// Keeps each length within the int that SSL_write takes, however large the body is.
constexpr std::size_t kWriteSlice = 256 * 1024;

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Fills in the method, target, headers and host from a head that includes its final blank line.
// False means a malformed request line or a header without a colon, and the connection is closed
// without an answer.
bool parse_head(std::string_view head, LoggedRequest& r) {
  std::size_t eol = head.find("\r\n");
  if (eol == std::string_view::npos) return false;
  std::string_view line = head.substr(0, eol);
  // The first and last spaces bound the target: "GET /v2/search HTTP/1.1" gives "/v2/search". With
  // a single space both searches find the same position, and the line is rejected.
  std::size_t s1 = line.find(' ');
  std::size_t s2 = line.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) return false;
  r.method = std::string(line.substr(0, s1));
  r.target = std::string(line.substr(s1 + 1, s2 - s1 - 1));
  std::size_t pos = eol + 2;
  while (pos < head.size()) {
    std::size_t e = head.find("\r\n", pos);
    if (e == std::string_view::npos) e = head.size();
    std::string_view h = head.substr(pos, e - pos);
    pos = e + 2;
    if (h.empty()) break;
    std::size_t colon = h.find(':');
    if (colon == std::string_view::npos) return false;
    // Names are lowercased here, which header() relies on. Repeated headers are kept as separate
    // entries in their order of arrival.
    r.headers.emplace_back(util::ascii_lower(util::trim_ascii(h.substr(0, colon))),
                           std::string(util::trim_ascii(h.substr(colon + 1))));
  }
  // Routes are registered by bare lowercase host, so the port is cut: "api.modrinth.com:443"
  // becomes "api.modrinth.com". An IPv6 address contains colons itself, so "[::1]:8443" is cut
  // after the bracket instead.
  if (auto host = r.header("host")) {
    std::string hs = util::ascii_lower(*host);
    if (!hs.empty() && hs[0] == '[') {
      auto close = hs.find(']');
      r.host = hs.substr(0, close == std::string::npos ? hs.size() : close + 1);
    } else {
      r.host = hs.substr(0, hs.find(':'));
    }
  }
  return true;
}

struct Route {
  Handler handler;
  std::uint64_t order = 0;
};

}  // namespace

// LoggedRequest ---------------------------------------------------------------------------------

std::optional<std::string> LoggedRequest::header(std::string_view name) const {
  // Case does not matter in name, and the first of several headers with that name is returned.
  std::string want = util::ascii_lower(name);
  for (const auto& [k, v] : headers)
    if (k == want) return v;
  return std::nullopt;
}

std::string LoggedRequest::path() const { return target.substr(0, target.find('?')); }

std::string LoggedRequest::query() const {
  auto q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// Throws when the body is not valid JSON; inside a route handler that becomes a 500 answer.
nlohmann::json LoggedRequest::json() const { return nlohmann::json::parse(body); }

// Reply -----------------------------------------------------------------------------------------

Reply Reply::ok(std::string body, std::string content_type) {
  Reply r;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", std::move(content_type));
  return r;
}

Reply Reply::json(const nlohmann::json& value, int status) {
  Reply r;
  r.status = status;
  r.body = value.dump();
  r.headers.emplace_back("Content-Type", "application/json");
  return r;
}

Reply Reply::text(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
  return r;
}

Reply Reply::status_only(int status) {
  Reply r;
  r.status = status;
  return r;
}

Reply Reply::redirect(int status, std::string location) {
  Reply r;
  r.status = status;
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

// Makes answer() return before it writes anything, so the client sees the connection end without a
// response.
Reply Reply::dropped() {
  Reply r;
  r.hang_up = true;
  return r;
}

// Produces repeatable filler with an xorshift generator: the same size and seed give the same
// bytes. The fixed constant gives seed 0 a nonzero start, which xorshift needs, since a zero state
// would stay zero.
std::shared_ptr<const std::string> Reply::pattern(std::size_t size, std::uint32_t seed) {
  auto s = std::make_shared<std::string>(size, '\0');
  std::uint64_t x = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ull);
  std::size_t i = 0;
  while (i < size) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // The last round may be partial: a size of 20 is filled by 8, 8 and 4 bytes, so nothing is
    // written past the end.
    std::size_t n = std::min<std::size_t>(8, size - i);
    std::memcpy(s->data() + i, &x, n);
    i += n;
  }
  return s;
}

// Server ----------------------------------------------------------------------------------------

struct Server::Impl {
  Options options;
  CertAuthority ca;
  SSL_CTX* tls = nullptr;
  int listen_fd = -1;
  std::thread acceptor;
  std::string dir, ca_file, config_path;
  std::uint16_t port = 0;

  // Connections being served, so that stopping can end them.
  std::mutex conn_m;
  // Signalled both when the server stops, which cuts pauses short, and when a session ends, which
  // the destructor waits for.
  std::condition_variable conn_cv;
  std::set<int> open_fds;
  // Session threads are detached and cannot be joined; this count stands in for a join.
  std::size_t sessions = 0;
  bool stopping = false;

  mutable std::mutex m;
  std::map<std::pair<std::string, std::string>, Route> exact;
  std::map<std::pair<std::string, std::string>, Route> prefix;
  std::uint64_t next_order = 0;
  std::vector<LoggedRequest> log;
  // Atomic because it changes outside m. It covers the time from a complete request to the end of
  // its answer.
  std::atomic<int> in_flight{0};
  int max_in_flight = 0;
  std::size_t connections = 0;

  // Waits, or less when the server stops; false when it stopped.
  bool pause(std::chrono::milliseconds d) {
    if (d.count() <= 0) return true;
    std::unique_lock lock(conn_m);
    return !conn_cv.wait_for(lock, d, [&] { return stopping; });
  }

  // An exact path wins over any prefix, and among prefixes the longest wins. The handler is
  // returned as a copy, so it runs without m held: a slow handler does not block other
  // connections, and a handler may register routes itself.
  Handler find(const std::string& host, const std::string& path) {
    std::lock_guard lock(m);
    if (auto it = exact.find({host, path}); it != exact.end()) return it->second.handler;
    const Route* best = nullptr;
    std::size_t best_len = 0;
    for (const auto& [key, route] : prefix) {
      if (key.first != host || path.compare(0, key.second.size(), key.second) != 0) continue;
      if (!best || key.second.size() > best_len || (key.second.size() == best_len && route.order > best->order)) {
        best = &route;
        best_len = key.second.size();
      }
    }
    return best ? best->handler : Handler();
  }
};

namespace {

// Runs during the handshake and switches to a certificate for the host the client named, which
// lets one listener stand in for many hosts. A client that sends no name gets the one for
// 127.0.0.1.
int on_servername(SSL* ssl, int*, void* arg) {
  auto* impl = static_cast<Server::Impl*>(arg);
  const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
  std::string host = name ? util::ascii_lower(name) : "127.0.0.1";
  try {
    SSL_set_SSL_CTX(ssl, impl->ca.context_for(host));
  } catch (...) {
    // An exception must not travel through OpenSSL's C code, so a failure here becomes a handshake
    // alert.
    return SSL_TLSEXT_ERR_ALERT_FATAL;
  }
  return SSL_TLSEXT_ERR_OK;
}

// Writes slice by slice until everything is out, and returns false once the peer is gone. A length
// of 0 succeeds without calling SSL_write, which is not meant to be called with nothing to write.
bool write_all(SSL* ssl, const char* data, std::size_t n) {
  while (n > 0) {
    int k = SSL_write(ssl, data, static_cast<int>(std::min(n, kWriteSlice)));
    if (k <= 0) return false;
    data += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

bool write_all(SSL* ssl, std::string_view s) { return write_all(ssl, s.data(), s.size()); }

// Writes one answer; false when the connection must close afterwards.
bool answer(Server::Impl* impl, SSL* ssl, const Reply& reply, bool head_only) {
  if (!impl->pause(reply.delay)) return false;
  if (reply.hang_up) return false;
  const std::string& bytes = reply.bytes();
  // Without a length the client can find the end of the body only by the connection closing, and
  // after a cut body the stream is no longer usable for another answer.
  bool close = reply.close || reply.no_length || reply.cut_after.has_value();
  std::string head = fmt::format("HTTP/1.1 {} {}\r\n", reply.status, reason(reply.status));
  for (const auto& [k, v] : reply.headers) head += fmt::format("{}: {}\r\n", k, v);
  // Chunked framing excludes a Content-Length. Otherwise an announced length takes precedence over
  // the real one, so a test can make the head disagree with the body.
  if (reply.chunked) head += "Transfer-Encoding: chunked\r\n";
  else if (reply.announced_length) head += fmt::format("Content-Length: {}\r\n", *reply.announced_length);
  else if (!reply.no_length) head += fmt::format("Content-Length: {}\r\n", bytes.size());
  if (close) head += "Connection: close\r\n";
  head += "\r\n";
  if (!write_all(ssl, head)) return false;
  // A HEAD request gets the same headers, including the length of the body it does not receive.
  if (head_only) return !close;

  // Only what is sent gets shorter, not the length in the head: a body of 1000 bytes cut after 300
  // still announces 1000, which is how the client can notice the loss.
  std::size_t send = reply.cut_after ? std::min(*reply.cut_after, bytes.size()) : bytes.size();
  if (reply.stall.count() > 0 && reply.cut_after) {
    // The first `cut_after` bytes, then silence, then the connection ends.
    if (reply.chunked && send > 0 && !write_all(ssl, fmt::format("{:x}\r\n", send))) return false;
    if (!write_all(ssl, bytes.data(), send)) return false;
    impl->pause(reply.stall);
    return false;
  }
  if (!impl->pause(reply.stall)) return false;
  if (!reply.pieces.empty()) {
    std::size_t off = 0;
    for (std::size_t piece : reply.pieces) {
      // Limited to what is left: pieces of 100 and 500 for a body of 400 send 100 and then 300. A
      // piece that comes out as 0 must not be framed, because a chunk of size 0 would mark the end
      // of the body.
      std::size_t k = std::min(piece, send - off);
      if (reply.chunked && k > 0 && !write_all(ssl, fmt::format("{:x}\r\n", k))) return false;
      if (!write_all(ssl, bytes.data() + off, k)) return false;
      if (reply.chunked && k > 0 && !write_all(ssl, "\r\n")) return false;
      off += k;
      if (!impl->pause(reply.piece_gap)) return false;
    }
    if (reply.chunked) {
      // Whatever the pieces did not cover goes out as one more chunk: after a single piece of 100
      // from 400 bytes, the remaining 300 are announced as hex 12c.
      if (off < send && (!write_all(ssl, fmt::format("{:x}\r\n", send - off)) ||
                         !write_all(ssl, bytes.data() + off, send - off) || !write_all(ssl, "\r\n")))
        return false;
      if (!write_all(ssl, "0\r\n\r\n")) return false;
    } else if (off < send && !write_all(ssl, bytes.data() + off, send - off)) {
      return false;
    }
    return !close;
  }
  if (reply.chunked) {
    std::size_t off = 0;
    while (off < send) {
      std::size_t k = std::min<std::size_t>(16 * 1024, send - off);
      if (!write_all(ssl, fmt::format("{:x}\r\n", k)) || !write_all(ssl, bytes.data() + off, k) ||
          !write_all(ssl, "\r\n"))
        return false;
      off += k;
    }
    // The closing chunk is left out of a cut body, so the client sees a broken transfer and not a
    // short but complete one.
    if (!reply.cut_after && !write_all(ssl, "0\r\n\r\n")) return false;
  } else if (!write_all(ssl, bytes.data(), send)) {
    return false;
  }
  return !close;
}

// Turns a missing route or a throwing handler into an answer whose text names the cause, so a test
// sees what went wrong instead of a lost connection or an exception that ends the program.
Reply dispatch(Server::Impl* impl, const LoggedRequest& r) {
  Handler h = impl->find(r.host, r.path());
  if (!h) return Reply::text(404, fmt::format("no fake for {} {}", r.host, r.path()));
  try {
    return h(r);
  } catch (const std::exception& e) {
    return Reply::text(500, fmt::format("fake handler failed: {}", e.what()));
  }
}

// Reads more bytes into `buf`; false at the end of the connection.
bool read_more(SSL* ssl, std::string& buf) {
  char tmp[64 * 1024];
  int n = SSL_read(ssl, tmp, sizeof tmp);
  // An orderly close, a reset and the shutdown done by the destructor look the same here; the
  // caller stops serving in each case.
  if (n <= 0) return false;
  buf.append(tmp, static_cast<std::size_t>(n));
  return true;
}

// Serves requests one after another until the client leaves, a limit is passed or an answer asks
// for closing. Bytes read beyond the current request stay in buf and become the start of the next
// one.
void serve_connection(Server::Impl* impl, SSL* ssl) {
  if (SSL_accept(ssl) != 1) return;
  std::string buf;
  for (;;) {
    std::size_t end;
    while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
      if (buf.size() > kMaxHead || !read_more(ssl, buf)) return;
    }
    std::size_t head_len = end + 4;
    LoggedRequest r;
    if (!parse_head(std::string_view(buf).substr(0, head_len), r)) return;
    r.time = std::chrono::steady_clock::now();
    buf.erase(0, head_len);
    std::size_t length = 0;
    // A missing or non-numeric length counts as 0, so the request is taken to have no body.
    if (auto cl = r.header("content-length")) length = std::strtoull(cl->c_str(), nullptr, 10);
    if (length > kMaxBody) return;
    while (buf.size() < length)
      if (!read_more(ssl, buf)) return;
    r.body = buf.substr(0, length);
    buf.erase(0, length);

    // The count includes this request, so one that runs alone records 1. The value is stored with
    // the request, and its maximum is tracked under the same lock as the log.
    int now = ++impl->in_flight;
    r.in_flight = now;
    {
      std::lock_guard lock(impl->m);
      impl->max_in_flight = std::max(impl->max_in_flight, now);
      // Logged before the handler runs, so a test can see a request arrive while its answer is
      // still being held back.
      impl->log.push_back(r);
    }
    if (impl->options.on_request) impl->options.on_request(r);
    Reply reply = dispatch(impl, r);
    bool keep = answer(impl, ssl, reply, r.method == "HEAD");
    --impl->in_flight;
    if (!keep) return;
    auto conn = r.header("connection");
    if (conn && util::ascii_lower(*conn) == "close") return;
  }
}

void session(Server::Impl* impl, int fd) {
  // Turns off Nagle's algorithm, so that heads and small pieces leave when they are written and
  // keep the timing a reply asks for.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  SSL* ssl = SSL_new(impl->tls);
  if (ssl) {
    SSL_set_fd(ssl, fd);
    serve_connection(impl, ssl);
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  ERR_clear_error();
  // The descriptor is removed and closed in one step under conn_m. Otherwise the destructor could
  // shut down a number that had already been given to another file.
  std::lock_guard lock(impl->conn_m);
  impl->open_fds.erase(fd);
  ::close(fd);
  --impl->sessions;
  // Signalled with the lock still held: the destructor can see zero sessions only after taking
  // conn_m, so it cannot destroy the condition variable during this call.
  impl->conn_cv.notify_all();
}

void accept_loop(Server::Impl* impl) {
  for (;;) {
    int fd = ::accept4(impl->listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // These errors concern one connection or a passing shortage of descriptors, so the listener
      // carries on.
      if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) continue;
      return;  // the listener was shut down
    }
    {
      std::lock_guard lock(impl->conn_m);
      // Catches a connection accepted after the destructor has gone through open_fds; without this
      // check nothing would shut it down.
      if (impl->stopping) {
        ::close(fd);
        return;
      }
      impl->open_fds.insert(fd);
      // Counted here and not in the new thread, so once the acceptor has been joined the count
      // covers every session that was started.
      ++impl->sessions;
    }
    {
      std::lock_guard lock(impl->m);
      ++impl->connections;
    }
    std::thread(session, impl, fd).detach();
  }
}

}  // namespace

// The order matters: the TLS context and the listening socket must be ready before the acceptor
// starts, and the port must be known before the configuration is written.
Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that goes away mid-answer ends only its connection
  impl_->options = options;
  std::string base = (fs::temp_directory_path() / "ostrel-fakes-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so base holds the real folder name afterwards.
  if (!::mkdtemp(base.data())) throw std::runtime_error("fakes: cannot make a temp folder");
  impl_->dir = base;
  impl_->ca_file = impl_->dir + "/ca.pem";
  impl_->config_path = impl_->dir + "/test-config.json";
  {
    std::ofstream out(impl_->ca_file, std::ios::binary);
    out << impl_->ca.ca_pem();
  }
  impl_->tls = SSL_CTX_new(TLS_server_method());
  if (!impl_->tls) throw std::runtime_error("fakes: no TLS context");
  impl_->ca.configure(impl_->tls, "127.0.0.1");
  SSL_CTX_set_tlsext_servername_callback(impl_->tls, &on_servername);
  SSL_CTX_set_tlsext_servername_arg(impl_->tls, impl_.get());

  impl_->listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(impl_->listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, so test programs can run side by side; getsockname
  // below reads back which one it chose.
  addr.sin_port = 0;
  if (::bind(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(impl_->listen_fd, 512) != 0)
    throw std::runtime_error("fakes: cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  ::getsockname(impl_->listen_fd, reinterpret_cast<sockaddr*>(&addr), &len);
  impl_->port = ntohs(addr.sin_port);
  write_config();
  impl_->acceptor = std::thread(accept_loop, impl_.get());
}

// Stops in stages: end the open connections and pauses, stop the acceptor, wait for the sessions,
// then free what they used. A handler blocked in a wait of its own is not woken here and delays
// the end until it returns.
Server::~Server() {
  {
    std::lock_guard lock(impl_->conn_m);
    impl_->stopping = true;
    for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
  }
  impl_->conn_cv.notify_all();
  ::shutdown(impl_->listen_fd, SHUT_RDWR);
  // The listening descriptor is closed only after this join, so the acceptor cannot call accept on
  // a number that has been reused.
  if (impl_->acceptor.joinable()) impl_->acceptor.join();
  ::close(impl_->listen_fd);
  {
    std::unique_lock lock(impl_->conn_m);
    // wait-bound: every session was shut down above; each ends at its next read, write or pause.
    impl_->conn_cv.wait(lock, [&] { return impl_->sessions == 0; });
  }
  // Must wait until no session is left, since sessions create their SSL objects from this context.
  SSL_CTX_free(impl_->tls);
  std::error_code ec;
  fs::remove_all(impl_->dir, ec);
}

std::uint16_t Server::port() const { return impl_->port; }
const std::string& Server::dir() const { return impl_->dir; }
const std::string& Server::ca_file() const { return impl_->ca_file; }
const std::string& Server::config_path() const { return impl_->config_path; }

// Writes the whole file anew, so extras from an earlier call are not carried over. An extra key
// with the name of a default replaces that default.
void Server::write_config(const nlohmann::json& extra) {
  nlohmann::ordered_json j;
  // Loopback stays loopback; every other host and port goes to this listener.
  j["connect_to"] = {"localhost::localhost:", "127.0.0.1::127.0.0.1:", fmt::format("::127.0.0.1:{}", impl_->port)};
  j["ca_file"] = impl_->ca_file;
  for (const auto& [k, v] : extra.items()) j[k] = v;
  std::string tmp = impl_->config_path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << j.dump(2);
  }
  // The finished file replaces the old one in a single step, so a program reading the
  // configuration never finds it half written. The inner block above closes the stream first,
  // which flushes it.
  fs::rename(tmp, impl_->config_path);
}

// Registering the same host and path again replaces the handler; a request already being served
// keeps the copy it was given. The host is lowercased to match parse_head, while the path stays
// case-sensitive.
void Server::route(std::string host, std::string path, Handler handler) {
  std::lock_guard lock(impl_->m);
  impl_->exact[{util::ascii_lower(host), std::move(path)}] = Route{std::move(handler), ++impl_->next_order};
}

void Server::route_prefix(std::string host, std::string path_prefix, Handler handler) {
  std::lock_guard lock(impl_->m);
  impl_->prefix[{util::ascii_lower(host), std::move(path_prefix)}] = Route{std::move(handler), ++impl_->next_order};
}

void Server::serve(std::string host, std::string path, Reply reply) {
  // Copies of the handler share this one reply, so looking up the route does not copy a large
  // body.
  auto shared = std::make_shared<const Reply>(std::move(reply));
  route(std::move(host), std::move(path), [shared](const LoggedRequest&) { return *shared; });
}

// Calls the handlers directly with a bare GET, without network or log entry. Prefix routes are
// skipped, since they have no single path to ask for. A route made by script() moves on by one
// reply per visit.
void Server::for_each_route(const std::function<void(const std::string&, const std::string&, const Reply&)>& fn) {
  std::vector<std::pair<std::pair<std::string, std::string>, Handler>> routes;
  {
    std::lock_guard lock(impl_->m);
    // Copied first so that the handlers and fn run without m and may use the server themselves.
    for (const auto& [key, route] : impl_->exact) routes.push_back({key, route.handler});
  }
  for (const auto& [key, handler] : routes) {
    LoggedRequest request;
    request.method = "GET";
    request.host = key.first;
    request.target = key.second;
    request.time = std::chrono::steady_clock::now();
    fn(key.first, key.second, handler(request));
  }
}

// Gives the replies in order and then repeats the last one: with a 503 and a 200, the third
// request uses min(2, 1) = 1 and gets the 200 again. An empty list is refused because size() - 1
// would wrap around.
void Server::script(std::string host, std::string path, std::vector<Reply> replies) {
  if (replies.empty()) throw std::invalid_argument("fakes: a script needs at least one reply");
  struct State {
    std::mutex m;
    std::vector<Reply> replies;
    std::size_t next = 0;
  };
  auto state = std::make_shared<State>();
  state->replies = std::move(replies);
  route(std::move(host), std::move(path), [state](const LoggedRequest&) {
    std::lock_guard lock(state->m);
    std::size_t i = std::min(state->next, state->replies.size() - 1);
    ++state->next;
    return state->replies[i];
  });
}

void Server::clear_routes() {
  std::lock_guard lock(impl_->m);
  impl_->exact.clear();
  impl_->prefix.clear();
}

// in_flight is left alone, because requests still running will lower it themselves when they
// finish.
void Server::clear_log() {
  std::lock_guard lock(impl_->m);
  impl_->log.clear();
  impl_->max_in_flight = 0;
  impl_->connections = 0;
}

void Server::reset() {
  clear_routes();
  clear_log();
}

std::vector<LoggedRequest> Server::requests() const {
  std::lock_guard lock(impl_->m);
  return impl_->log;
}

// The path is compared without its query, so "/v2/search" also finds "/v2/search?query=x".
std::vector<LoggedRequest> Server::requests(std::string_view host, std::string_view path) const {
  std::lock_guard lock(impl_->m);
  std::vector<LoggedRequest> out;
  for (const auto& r : impl_->log)
    if (r.host == util::ascii_lower(host) && r.path() == path) out.push_back(r);
  return out;
}

std::size_t Server::count(std::string_view host, std::string_view path) const { return requests(host, path).size(); }

int Server::max_in_flight() const {
  std::lock_guard lock(impl_->m);
  return impl_->max_in_flight;
}

std::size_t Server::connections() const {
  std::lock_guard lock(impl_->m);
  return impl_->connections;
}

std::string Server::url(std::string_view host, std::string_view target) {
  return fmt::format("https://{}{}", host, target);
}

// Creates the server on the first call only, so extra has no effect on later calls.
Server& shared(const nlohmann::json& extra) {
  static Server* server = [&] {
    // A client that honours these variables would contact a proxy instead of this listener.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(v);
    auto* s = new Server();  // lives as long as the test program
    s->write_config(extra);
    ::setenv("OSTREL_TEST_CONFIG", s->config_path().c_str(), 1);
    // Static so that the exit handler, which cannot capture, can reach it. It is constructed
    // before the handler is registered and is therefore destroyed only after the handler has run.
    // The handler removes the folder because this server's destructor never runs.
    static std::string dir = s->dir();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(dir, ec);
    });
    return s;
  }();
  return *server;
}

}  // namespace fakes
