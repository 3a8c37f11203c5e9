/*
 * Builds requests, words the errors of the HTTP layer and gives callers a view of an answer. The
 * constructor and header() record a bad URL or header as a build error instead of throwing, so
 * calls can be chained; send() looks at that error before anything goes out. The JSON and form
 * helpers end in body(), which also sets the content type. A Response shares the Transfer that a
 * worker thread fills, and dropping or overwriting it tells that thread to discard the body.
 */
#include <curl/curl.h>
#include <fmt/format.h>

#include "http/client.hpp"
#include "http/transfer.hpp"
#include "util/text.hpp"
#include "util/url.hpp"

namespace http {

namespace {

// Tab (9) is the one control byte let through. CR, LF and NUL are refused, so a value cannot end
// its own line and start another header.
bool bad_header_byte(unsigned char c) { return (c <= 8) || (c >= 10 && c <= 31) || c == 127; }

// Why the URL text cannot be sent, or nothing when it is an absolute http(s) URL with a host.
std::optional<std::string> url_problem(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return std::string("out of memory");
  std::optional<std::string> problem;
  CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) {
    // Flags of 0 make libcurl insist on a scheme, so text such as "files/a.zip" ends up here and
    // gets the wording for relative URLs.
    problem = rc == CURLUE_MALFORMED_INPUT || rc == CURLUE_BAD_SCHEME ? "relative URL without a base"
                                                                      : curl_url_strerror(rc);
  } else {
    // Both start as null, so the curl_free calls below are harmless when libcurl returned no
    // string.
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


}  // namespace

Request::Request(std::shared_ptr<Client> client, std::string method, std::string url)
    : client_(std::move(client)), method_(std::move(method)), url_(std::move(url)) {
  // The object is still constructed; the recorded error comes out when the request is sent.
  if (auto problem = url_problem(url_)) set_build_error(builder_error(BuilderKind::url, *problem));
}

// Checks value and name before storing, so a refused header is not added and the request carries a
// build error instead. Headers are appended, not replaced: setting the same name twice sends two
// lines.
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
  // A Content-Type set earlier wins, so a caller who wants a special type must call header()
  // before body() or json_body(); calling it afterwards adds a second line.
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

// Joins the encoded pairs in the order given: {a, 1} and {b, 2} become "a=1&b=2". An empty list
// still sets an empty body with the form content type.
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

// Unlike decode_error, this one lets the reader's message through to the user.
lib::CommandError decode_error_carrying(std::string_view reader_message) {
  return lib::CommandError::http(fmt::format("error decoding response body: {}", reader_message));
}

std::string_view reason_phrase(int status) {
  static constexpr std::pair<int, std::string_view> reasons[] = {
      {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non Authoritative Information"},
      {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
      {208, "Already Reported"}, {226, "IM Used"}, {300, "Multiple Choices"}, {301, "Moved Permanently"},
      {302, "Found"}, {303, "See Other"}, {304, "Not Modified"}, {305, "Use Proxy"},
      {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"},
      {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"},
      {406, "Not Acceptable"}, {407, "Proxy Authentication Required"}, {408, "Request Timeout"},
      {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
      {413, "Payload Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"}, {417, "Expectation Failed"}, {418, "I'm a teapot"},
      {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"}, {424, "Failed Dependency"},
      {426, "Upgrade Required"}, {428, "Precondition Required"}, {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
      {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
      {510, "Not Extended"}, {511, "Network Authentication Required"},
  };
  // A linear scan of the table; a status it lacks, such as 599, gives an empty phrase.
  for (const auto& [code, reason] : reasons)
    if (code == status) return reason;
  return {};
}

// Status 404 reads "HTTP status client error (404 Not Found) for url (...)", while 599, having no
// phrase, reads "HTTP status server error (599) for url (...)". Meant for 400 and above, since
// anything below 500 is called a client error.
lib::CommandError status_error(int status, std::string_view url) {
  const char* side = status < 500 ? "client" : "server";
  std::string_view reason = reason_phrase(status);
  std::string code = reason.empty() ? std::to_string(status) : fmt::format("{} {}", status, reason);
  return lib::CommandError::http(fmt::format("HTTP status {} error ({}) for url ({})", side, code, url));
}

// Response --------------------------------------------------------------------------------------

Response::Response(std::shared_ptr<detail::Transfer> transfer) : transfer_(std::move(transfer)) {}
Response::Response(Response&&) noexcept = default;
// The transfer held so far has to be told to discard first, or its worker would stay blocked
// waiting for a decision until the time limit. The self-check keeps an object from discarding its
// own live transfer.
Response& Response::operator=(Response&& o) noexcept {
  if (this != &o) {
    if (transfer_) detail::decide(*transfer_, detail::Want::discard, nullptr, nullptr, nullptr);
    transfer_ = std::move(o.transfer_);
  }
  return *this;
}
Response::~Response() {
  // Harmless after the body was streamed: decide() ignores a second decision.
  if (transfer_) detail::decide(*transfer_, detail::Want::discard, nullptr, nullptr, nullptr);
}

int Response::status() const { return transfer_ ? transfer_->head.status : 0; }
const std::string& Response::url() const {
  // A static string lets the method return a reference even when the Response was moved from and
  // holds no transfer.
  static const std::string empty;
  return transfer_ ? transfer_->head.url : empty;
}
std::optional<std::uint64_t> Response::content_length() const {
  return transfer_ ? transfer_->head.length : std::nullopt;
}
// The name is matched without regard to ASCII case and the first match wins; use headers() to see
// repeated ones.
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
