#include "store_ipc/store_link.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <fmt/format.h>
#include <mutex>
#include <nlohmann/json.hpp>

#include "commands/app_state.hpp"
#include "core/user_error.hpp"

namespace store_ipc {

namespace {

std::mutex published_lock;
std::optional<Endpoint> published;
std::mutex opener_lock;
std::function<void(const std::string&)> opener;

std::string new_token() {
  unsigned char raw[32];
  if (RAND_bytes(raw, sizeof raw) != 1) return {};
  std::string hex;
  for (unsigned char b : raw) hex += fmt::format("{:02x}", b);
  return hex;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> header_value(std::string_view head, std::string_view name) {
  std::size_t pos = head.find("\r\n");
  while (pos != std::string_view::npos && pos + 2 < head.size()) {
    std::size_t start = pos + 2;
    std::size_t end = head.find("\r\n", start);
    std::string_view line = head.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && lower(line.substr(0, colon)) == name) {
      std::string_view v = line.substr(colon + 1);
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
      return std::string(v);
    }
    pos = end;
  }
  return std::nullopt;
}

std::string reason(int status) {
  switch (status) {
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    default: return "Error";
  }
}

lib::Task<void> serve_connection(lib::AppState& state, asio::ip::tcp::socket socket, std::string token) {
  asio::steady_timer deadline(socket.get_executor());
  deadline.expires_after(std::chrono::seconds(5));
  deadline.async_wait([&socket](std::error_code e) {
    if (!e) {
      std::error_code ignored;
      socket.close(ignored);
    }
  });
  std::string data;
  char buf[2048];
  std::error_code ec;
  std::size_t head_end = std::string::npos;
  while (head_end == std::string::npos && data.size() <= kMaxHead) {
    std::size_t n = co_await socket.async_read_some(asio::buffer(buf), asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return;
    data.append(buf, n);
    head_end = data.find("\r\n\r\n");
  }
  Answer answer{400, ""};
  if (head_end != std::string::npos && head_end <= kMaxHead) {
    std::string head = data.substr(0, head_end);
    std::size_t length = 0;
    auto cl = header_value(head, "content-length");
    bool ok = true;
    if (cl) {
      try {
        length = std::stoul(*cl);
      } catch (...) {
        ok = false;
      }
    }
    if (!ok) answer = {400, ""};
    else if (length > kMaxBody) answer = {413, ""};
    else {
      std::string body = data.substr(head_end + 4);
      while (body.size() < length) {
        std::size_t n = co_await socket.async_read_some(asio::buffer(buf), asio::redirect_error(asio::use_awaitable, ec));
        if (ec) co_return;
        body.append(buf, n);
      }
      body.resize(length);
      answer = handle_request(state, head, body, token);
    }
  } else {
    answer = {413, ""};
  }
  std::string out = fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", answer.status,
                                reason(answer.status), answer.body.size(), answer.body);
  co_await asio::async_write(socket, asio::buffer(out), asio::redirect_error(asio::use_awaitable, ec));
  deadline.cancel();
}

}  // namespace

std::optional<Endpoint> published_endpoint() {
  std::lock_guard lock(published_lock);
  return published;
}

bool is_checkout_url(std::string_view url) {
  const std::string prefix = "https://" + std::string(kWebstoreHost);
  if (!url.starts_with(prefix)) return false;
  std::string_view rest = url.substr(prefix.size());
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\') return false;
  return url.size() <= 4096;
}

void set_checkout_opener(std::function<void(const std::string&)> fn) {
  std::lock_guard lock(opener_lock);
  opener = std::move(fn);
}

void open_checkout_window(lib::AppState& state, const std::string& url) {
  state.events.emit("store://checkout", util::json::Json{{"url", url}});
  std::function<void(const std::string&)> fn;
  {
    std::lock_guard lock(opener_lock);
    fn = opener;
  }
  if (fn) fn(url);
}

Answer handle_request(lib::AppState& state, std::string_view head, std::string_view body, const std::string& token) {
  std::string_view request_line = head.substr(0, head.find("\r\n"));
  if (request_line != "POST /checkout HTTP/1.1" && request_line != "POST /checkout HTTP/1.0") return {404, ""};
  auto presented = header_value(head, "x-ostrel-launcher");
  if (!presented || token.empty() || presented->size() != token.size() ||
      CRYPTO_memcmp(presented->data(), token.data(), token.size()) != 0)
    return {403, ""};
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("url") || !doc["url"].is_string()) return {400, ""};
  const std::string url = doc["url"].get<std::string>();
  if (!is_checkout_url(url)) return {400, ""};
  open_checkout_window(state, url);
  return {204, ""};
}

lib::Task<void> run_store_link_server(lib::AppState& state) {
  auto ex = co_await asio::this_coro::executor;
  asio::ip::tcp::acceptor acceptor(ex);
  std::error_code ec;
  asio::ip::tcp::endpoint at(asio::ip::address_v4::loopback(), 0);
  acceptor.open(at.protocol(), ec);
  if (!ec) acceptor.bind(at, ec);
  if (!ec) acceptor.listen(16, ec);
  const std::string token = new_token();
  if (ec || token.empty()) {
    util::log_line(fmt::format("store link: could not bind a loopback port ({}) — in-game Buy uses the browser",
                               ec ? ec.message() : "no random token"));
    co_return;
  }
  const std::uint16_t port = acceptor.local_endpoint().port();
  {
    std::lock_guard lock(published_lock);
    published = Endpoint{port, token};
  }
  util::log_line(fmt::format("store link: listening on 127.0.0.1:{}", port));
  for (;;) {
    asio::ip::tcp::socket socket(ex);
    co_await acceptor.async_accept(socket, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      if (ec == asio::error::operation_aborted) co_return;
      continue;
    }
    lib::spawn(ex, serve_connection(state, std::move(socket), token), "store link connection");
  }
}

}  // namespace store_ipc
