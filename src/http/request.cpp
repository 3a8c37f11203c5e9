#include <curl/curl.h>
#include <fmt/format.h>

#include "http/client.hpp"
#include "http/transfer.hpp"
#include "util/text.hpp"
#include "util/url.hpp"

namespace http {

namespace {

bool bad_header_byte(unsigned char c) { return (c <= 8) || (c >= 10 && c <= 31) || c == 127; }

// Why the URL text cannot be sent, or nothing when it is an absolute http(s) URL with a host.
std::optional<std::string> url_problem(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return std::string("out of memory");
  std::optional<std::string> problem;
  CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) {
    problem = rc == CURLUE_MALFORMED_INPUT || rc == CURLUE_BAD_SCHEME ? "relative URL without a base"
                                                                      : curl_url_strerror(rc);
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    if (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) problem = "empty host";
    else if (!scheme || (std::string_view(scheme) != "http" && std::string_view(scheme) != "https"))
      problem = "URL scheme is not allowed";
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return problem;
}

const char* reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

}  // namespace

Request::Request(std::shared_ptr<Client> client, std::string method, std::string url)
    : client_(std::move(client)), method_(std::move(method)), url_(std::move(url)) {
  if (auto problem = url_problem(url_)) set_build_error(builder_error(BuilderKind::url, *problem));
}

Request& Request::header(std::string name, std::string value) {
  for (unsigned char c : value)
    if (bad_header_byte(c)) {
      set_build_error(builder_error(BuilderKind::header, "failed to parse header value"));
      return *this;
    }
  for (unsigned char c : name)
    if (c <= 32 || c == ':' || c == 127) {
      set_build_error(builder_error(BuilderKind::header, "invalid HTTP header name"));
      return *this;
    }
  headers_.push_back({std::move(name), std::move(value)});
  return *this;
}

Request& Request::authorization(std::string value) { return header("Authorization", std::move(value)); }

Request& Request::body(std::string bytes, std::string content_type) {
  body_ = std::move(bytes);
  if (!content_type.empty() && !has_header("Content-Type")) header("Content-Type", std::move(content_type));
  return *this;
}

Request& Request::timeout(std::chrono::milliseconds limit) {
  timeout_ = limit;
  return *this;
}

Request& Request::stop_on(std::stop_token stop) {
  stop_ = std::move(stop);
  return *this;
}

bool Request::has_header(std::string_view name) const {
  for (const auto& h : headers_)
    if (util::equals_ascii_nocase(h.name, name)) return true;
  return false;
}

Request request(std::shared_ptr<Client> client, std::string_view method, std::string url) {
  return Request(std::move(client), std::string(method), std::move(url));
}

Request& request_header(Request& request, std::string value) { return request.authorization(std::move(value)); }

Request& json_body(Request& request, const nlohmann::json& value) {
  return request.body(util::json::dump_compact(value), "application/json");
}

Request& json_body(Request& request, const util::json::Json& value) {
  return request.body(util::json::dump_compact(value), "application/json");
}

Request& form_body(Request& request, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += util::form_encode(k) + "=" + util::form_encode(v);
  }
  return request.body(std::move(out), "application/x-www-form-urlencoded");
}

lib::CommandError builder_error(BuilderKind kind, std::string_view cause) {
  (void)kind;
  return lib::CommandError::http(fmt::format("builder error: {}", cause));
}

lib::CommandError decode_error(std::string_view cause) {
  (void)cause;  // the reader's own text stays out of the player's sentence
  return lib::CommandError::http("error decoding response body");
}

lib::CommandError decode_error_carrying(std::string_view reader_message) {
  return lib::CommandError::http(fmt::format("error decoding response body: {}", reader_message));
}

lib::CommandError status_error(int status, std::string_view url) {
  const char* side = status < 500 ? "client" : "server";
  std::string code = reason(status)[0] ? fmt::format("{} {}", status, reason(status)) : std::to_string(status);
  return lib::CommandError::http(fmt::format("HTTP status {} error ({}) for url ({})", side, code, url));
}

// Response --------------------------------------------------------------------------------------

Response::Response(std::shared_ptr<detail::Transfer> transfer) : transfer_(std::move(transfer)) {}
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&& o) noexcept {
  if (this != &o) {
    if (transfer_) detail::decide(*transfer_, detail::Want::discard, nullptr, nullptr, nullptr);
    transfer_ = std::move(o.transfer_);
  }
  return *this;
}
Response::~Response() {
  if (transfer_) detail::decide(*transfer_, detail::Want::discard, nullptr, nullptr, nullptr);
}

int Response::status() const { return transfer_ ? transfer_->head.status : 0; }
const std::string& Response::url() const {
  static const std::string empty;
  return transfer_ ? transfer_->head.url : empty;
}
std::optional<std::uint64_t> Response::content_length() const {
  return transfer_ ? transfer_->head.length : std::nullopt;
}
std::optional<std::string> Response::header(std::string_view name) const {
  if (!transfer_) return std::nullopt;
  for (const auto& h : transfer_->head.headers)
    if (util::equals_ascii_nocase(h.name, name)) return h.value;
  return std::nullopt;
}
const std::vector<Header>& Response::headers() const {
  static const std::vector<Header> none;
  return transfer_ ? transfer_->head.headers : none;
}

}  // namespace http
