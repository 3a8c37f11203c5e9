// The fake services' listener: TLS on 127.0.0.1, one coroutine per connection, HTTP/1.1 with
// keep-alive, routing by Host and path, a request log and shaped answers.
#include <algorithm>
#include <cstring>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/redirect_error.hpp>
#include <asio/ssl.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>

#include "certs.hpp"
#include "fakes.hpp"

namespace fakes {

namespace fs = std::filesystem;
using asio::ip::tcp;
using SslStream = asio::ssl::stream<tcp::socket>;

namespace {

constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 512u * 1024 * 1024;
constexpr std::size_t kWriteSlice = 256 * 1024;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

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

bool parse_head(std::string_view head, LoggedRequest& r) {
  std::size_t eol = head.find("\r\n");
  if (eol == std::string_view::npos) return false;
  std::string_view line = head.substr(0, eol);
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
    r.headers.emplace_back(lower(trim(h.substr(0, colon))), trim(h.substr(colon + 1)));
  }
  if (auto host = r.header("host")) {
    std::string hs = lower(*host);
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
  std::string want = lower(name);
  for (const auto& [k, v] : headers)
    if (k == want) return v;
  return std::nullopt;
}

std::string LoggedRequest::path() const { return target.substr(0, target.find('?')); }

std::string LoggedRequest::query() const {
  auto q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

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

Reply Reply::dropped() {
  Reply r;
  r.hang_up = true;
  return r;
}

std::shared_ptr<const std::string> Reply::pattern(std::size_t size, std::uint32_t seed) {
  auto s = std::make_shared<std::string>(size, '\0');
  std::uint64_t x = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ull);
  std::size_t i = 0;
  while (i < size) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::size_t n = std::min<std::size_t>(8, size - i);
    std::memcpy(s->data() + i, &x, n);
    i += n;
  }
  return s;
}

// Server ----------------------------------------------------------------------------------------

struct Server::Impl {
  Options options;
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  CertAuthority ca;
  std::vector<std::thread> threads;
  std::string dir, ca_file, config_path;
  std::uint16_t port = 0;

  mutable std::mutex m;
  std::map<std::pair<std::string, std::string>, Route> exact;
  std::map<std::pair<std::string, std::string>, Route> prefix;
  std::uint64_t next_order = 0;
  std::vector<LoggedRequest> log;
  std::atomic<int> in_flight{0};
  int max_in_flight = 0;
  std::size_t connections = 0;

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

int on_servername(SSL* ssl, int*, void* arg) {
  auto* impl = static_cast<Server::Impl*>(arg);
  const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
  std::string host = name ? lower(name) : "127.0.0.1";
  try {
    SSL_set_SSL_CTX(ssl, impl->ca.context_for(host));
  } catch (...) {
    return SSL_TLSEXT_ERR_ALERT_FATAL;
  }
  return SSL_TLSEXT_ERR_OK;
}

asio::awaitable<void> pause(std::chrono::milliseconds d) {
  if (d.count() <= 0) co_return;
  asio::steady_timer t(co_await asio::this_coro::executor, d);
  std::error_code ec;
  co_await t.async_wait(asio::redirect_error(asio::use_awaitable, ec));
}

asio::awaitable<void> write_all(SslStream& s, const char* data, std::size_t n) {
  while (n > 0) {
    std::size_t k = std::min(n, kWriteSlice);
    co_await asio::async_write(s, asio::buffer(data, k), asio::use_awaitable);
    data += k;
    n -= k;
  }
}

// Writes one answer; false when the connection must close afterwards.
asio::awaitable<bool> answer(SslStream& s, Reply reply, bool head_only) {
  co_await pause(reply.delay);
  if (reply.hang_up) co_return false;
  const std::string& bytes = reply.bytes();
  bool close = reply.close || reply.no_length || reply.cut_after.has_value();
  std::string head = fmt::format("HTTP/1.1 {} {}\r\n", reply.status, reason(reply.status));
  for (const auto& [k, v] : reply.headers) head += fmt::format("{}: {}\r\n", k, v);
  if (reply.chunked) head += "Transfer-Encoding: chunked\r\n";
  else if (reply.announced_length) head += fmt::format("Content-Length: {}\r\n", *reply.announced_length);
  else if (!reply.no_length) head += fmt::format("Content-Length: {}\r\n", bytes.size());
  if (close) head += "Connection: close\r\n";
  head += "\r\n";
  co_await write_all(s, head.data(), head.size());
  if (head_only) co_return !close;

  std::size_t send = reply.cut_after ? std::min(*reply.cut_after, bytes.size()) : bytes.size();
  if (reply.stall.count() > 0 && reply.cut_after) {
    // The first `cut_after` bytes, then silence, then the connection ends.
    if (reply.chunked && send > 0) {
      std::string size_line = fmt::format("{:x}\r\n", send);
      co_await write_all(s, size_line.data(), size_line.size());
    }
    co_await write_all(s, bytes.data(), send);
    co_await pause(reply.stall);
    co_return false;
  }
  co_await pause(reply.stall);
  if (reply.chunked) {
    std::size_t off = 0;
    while (off < send) {
      std::size_t k = std::min<std::size_t>(16 * 1024, send - off);
      std::string size_line = fmt::format("{:x}\r\n", k);
      co_await write_all(s, size_line.data(), size_line.size());
      co_await write_all(s, bytes.data() + off, k);
      co_await write_all(s, "\r\n", 2);
      off += k;
    }
    if (!reply.cut_after) co_await write_all(s, "0\r\n\r\n", 5);
  } else {
    co_await write_all(s, bytes.data(), send);
  }
  co_return !close;
}

Reply dispatch(Server::Impl* impl, const LoggedRequest& r) {
  Handler h = impl->find(r.host, r.path());
  if (!h) return Reply::text(404, fmt::format("no fake for {} {}", r.host, r.path()));
  try {
    return h(r);
  } catch (const std::exception& e) {
    return Reply::text(500, fmt::format("fake handler failed: {}", e.what()));
  }
}

asio::awaitable<void> session(Server::Impl* impl, tcp::socket socket) {
  socket.set_option(tcp::no_delay(true));
  SslStream stream(std::move(socket), impl->tls);
  std::error_code ec;
  co_await stream.async_handshake(asio::ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
  if (ec) co_return;
  std::string buf;
  for (;;) {
    std::size_t head_len = co_await asio::async_read_until(stream, asio::dynamic_buffer(buf, kMaxHead), "\r\n\r\n",
                                                           asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
    LoggedRequest r;
    if (!parse_head(std::string_view(buf).substr(0, head_len), r)) break;
    r.time = std::chrono::steady_clock::now();
    buf.erase(0, head_len);
    std::size_t length = 0;
    if (auto cl = r.header("content-length")) length = std::strtoull(cl->c_str(), nullptr, 10);
    if (length > kMaxBody) break;
    if (buf.size() < length) {
      co_await asio::async_read(stream, asio::dynamic_buffer(buf), asio::transfer_exactly(length - buf.size()),
                                asio::redirect_error(asio::use_awaitable, ec));
      if (ec) break;
    }
    r.body = buf.substr(0, length);
    buf.erase(0, length);

    int now = ++impl->in_flight;
    r.in_flight = now;
    {
      std::lock_guard lock(impl->m);
      impl->max_in_flight = std::max(impl->max_in_flight, now);
      impl->log.push_back(r);
    }
    if (impl->options.on_request) impl->options.on_request(r);
    Reply reply = dispatch(impl, r);
    bool head_only = r.method == "HEAD";
    bool keep = false;
    try {
      keep = co_await answer(stream, std::move(reply), head_only);
    } catch (const std::exception&) {
      keep = false;
    }
    --impl->in_flight;
    if (!keep) break;
    auto conn = r.header("connection");
    if (conn && lower(*conn) == "close") break;
  }
  std::error_code ignore;
  stream.lowest_layer().shutdown(tcp::socket::shutdown_both, ignore);
  stream.lowest_layer().close(ignore);
}

asio::awaitable<void> accept_loop(Server::Impl* impl) {
  for (;;) {
    std::error_code ec;
    tcp::socket socket = co_await impl->acceptor.async_accept(asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      if (ec == asio::error::operation_aborted) co_return;
      continue;
    }
    {
      std::lock_guard lock(impl->m);
      ++impl->connections;
    }
    asio::co_spawn(impl->io, session(impl, std::move(socket)), asio::detached);
  }
}

}  // namespace

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  std::string base = (fs::temp_directory_path() / "ostrel-fakes-XXXXXX").string();
  if (!::mkdtemp(base.data())) throw std::runtime_error("fakes: cannot make a temp folder");
  impl_->dir = base;
  impl_->ca_file = impl_->dir + "/ca.pem";
  impl_->config_path = impl_->dir + "/test-config.json";
  {
    std::ofstream out(impl_->ca_file, std::ios::binary);
    out << impl_->ca.ca_pem();
  }
  SSL_CTX* native = impl_->tls.native_handle();
  impl_->ca.configure(native, "127.0.0.1");
  SSL_CTX_set_tlsext_servername_callback(native, &on_servername);
  SSL_CTX_set_tlsext_servername_arg(native, impl_.get());

  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen(512);
  impl_->port = impl_->acceptor.local_endpoint().port();
  write_config();
  asio::co_spawn(impl_->io, accept_loop(impl_.get()), asio::detached);
  unsigned n = std::max(1u, options.threads);
  for (unsigned i = 0; i < n; ++i) impl_->threads.emplace_back([io = &impl_->io] { io->run(); });
}

Server::~Server() {
  impl_->io.stop();
  for (auto& t : impl_->threads) t.join();
  std::error_code ec;
  fs::remove_all(impl_->dir, ec);
}

std::uint16_t Server::port() const { return impl_->port; }
const std::string& Server::dir() const { return impl_->dir; }
const std::string& Server::ca_file() const { return impl_->ca_file; }
const std::string& Server::config_path() const { return impl_->config_path; }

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
  fs::rename(tmp, impl_->config_path);
}

void Server::route(std::string host, std::string path, Handler handler) {
  std::lock_guard lock(impl_->m);
  impl_->exact[{lower(host), std::move(path)}] = Route{std::move(handler), ++impl_->next_order};
}

void Server::route_prefix(std::string host, std::string path_prefix, Handler handler) {
  std::lock_guard lock(impl_->m);
  impl_->prefix[{lower(host), std::move(path_prefix)}] = Route{std::move(handler), ++impl_->next_order};
}

void Server::serve(std::string host, std::string path, Reply reply) {
  auto shared = std::make_shared<const Reply>(std::move(reply));
  route(std::move(host), std::move(path), [shared](const LoggedRequest&) { return *shared; });
}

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

std::vector<LoggedRequest> Server::requests(std::string_view host, std::string_view path) const {
  std::lock_guard lock(impl_->m);
  std::vector<LoggedRequest> out;
  for (const auto& r : impl_->log)
    if (r.host == lower(host) && r.path() == path) out.push_back(r);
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

Server& shared(const nlohmann::json& extra) {
  static Server* server = [&] {
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      ::unsetenv(v);
    auto* s = new Server();  // lives as long as the test program
    s->write_config(extra);
    ::setenv("OSTREL_TEST_CONFIG", s->config_path().c_str(), 1);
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
