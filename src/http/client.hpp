// The HTTP clients every outside call goes through (libcurl underneath).
//
// A Client is a shared, thread-safe handle: the identifying User-Agent, the 15 s connect and
// 600 s overall time-outs and the redirect policy, on the Network it was built from
// (http/network.hpp). Transfers run on that network's transfer threads, never on a runtime
// worker; coroutines await them.
//
//   auto client = network->client();                          // once, at start-up
//   auto r = co_await http::send_with_retry(client, url);     // GET, 3 attempts, no retry on 4xx
//   auto body = co_await http::read_body_capped(std::move(*r), 8 << 20);
//
//   http::Request q = http::request(client, "POST", http::service_base_url() + "/v1/telemetry");
//   http::json_body(q, value);
//   q.timeout(std::chrono::seconds(10));
//   auto answer = co_await http::send(std::move(q));          // any status is an answer
//
// A Response's body is not read until the caller asks for it (read_body_capped, response_bytes,
// stream_body); dropping a Response discards the rest of its body.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "core/task.hpp"
#include "util/json.hpp"

namespace http {

struct Header {
  std::string name;
  std::string value;
};

struct ClientOptions {
  bool follow_redirects = true;
  std::chrono::milliseconds connect_timeout{15'000};
  std::chrono::milliseconds total_timeout{600'000};
};

// The identifying User-Agent every request carries.
const std::string& user_agent();

namespace detail {
struct Transfer;
}  // namespace detail

class Network;

class Client {
 public:
  Client(std::shared_ptr<Network> network, ClientOptions options);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  const ClientOptions& options() const { return options_; }
  Network& network() const { return *network_; }

 private:
  std::shared_ptr<Network> network_;
  ClientOptions options_;
};

// A client (redirects followed) on a network of its own, for tools and tests. Ends the process
// with "failed to build http client" when it cannot be built.
std::shared_ptr<Client> build_client();

// The product service's origin without a trailing slash: OSTREL_SERVICE when it is an https
// address (read once), else the built-in origin; a refused value is said once on standard error.
// Callers append their paths ("/v1/telemetry").
std::string service_base_url();
// OSTREL_SERVICE's value as a base: an https address with a host, trailing slashes dropped;
// nothing for any other scheme, no host, or blanks and control characters in it.
std::optional<std::string> accepted_service_base(std::string_view value);
// The built-in origin, whatever the environment says.
std::string builtin_service_base_url();

// A request under construction. Problems found while building it (a URL that does not parse, a
// header value with control characters) are kept and reported when it is sent.
class Request {
 public:
  Request(std::shared_ptr<Client> client, std::string method, std::string url);

  // Adds a header as given.
  Request& header(std::string name, std::string value);
  // The Authorization header, kept out of any diagnostic output.
  Request& authorization(std::string value);
  Request& body(std::string bytes, std::string content_type);
  // Replaces the client's overall time-out for this request alone.
  Request& timeout(std::chrono::milliseconds limit);
  // Ends the transfer, wherever it stands, once the token asks to stop.
  Request& stop_on(std::stop_token stop);
  bool has_header(std::string_view name) const;

  const std::shared_ptr<Client>& client() const { return client_; }
  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::vector<Header>& headers() const { return headers_; }
  const std::optional<std::string>& body_bytes() const { return body_; }
  std::optional<std::chrono::milliseconds> time_limit() const { return timeout_; }
  const std::stop_token& stop_token() const { return stop_; }
  const std::optional<lib::CommandError>& build_error() const { return error_; }
  void set_build_error(lib::CommandError e) {
    if (!error_) error_ = std::move(e);
  }

 private:
  std::shared_ptr<Client> client_;
  std::string method_;
  std::string url_;
  std::vector<Header> headers_;
  std::optional<std::string> body_;
  std::optional<std::chrono::milliseconds> timeout_;
  std::stop_token stop_;
  std::optional<lib::CommandError> error_;
};

// The head of an answer: its status, final URL, announced length and headers.
struct ResponseHead {
  int status = 0;
  std::string url;
  std::optional<std::uint64_t> length;
  std::vector<Header> headers;
};

// An answer whose head has arrived; its body waits until it is read.
class Response {
 public:
  Response() = default;
  explicit Response(std::shared_ptr<detail::Transfer> transfer);
  Response(Response&&) noexcept;
  Response& operator=(Response&&) noexcept;
  Response(const Response&) = delete;
  Response& operator=(const Response&) = delete;
  ~Response();

  int status() const;
  // The final URL after any redirects.
  const std::string& url() const;
  // The announced body length, when the server announced one.
  std::optional<std::uint64_t> content_length() const;
  // The first header of that name (case ignored).
  std::optional<std::string> header(std::string_view name) const;
  const std::vector<Header>& headers() const;

  std::shared_ptr<detail::Transfer> take() { return std::move(transfer_); }

 private:
  std::shared_ptr<detail::Transfer> transfer_;
};

// Receives a body chunk by chunk, on the transfer's own thread (may block on file writes; never
// runs on a runtime worker). An error stops the transfer and becomes its result.
class BodySink {
 public:
  virtual ~BodySink() = default;
  virtual lib::Status write(std::string_view chunk) = 0;
};

// A whole answer handled on the transfer's own thread, from the head to the last byte and its
// judgement, with no trip back to the caller in between.
class Exchange : public BodySink {
 public:
  // The final head, with a status below 400, before the first chunk. An error ends the transfer
  // without reading the body and becomes its result; end() is not called then.
  virtual lib::Status begin(const ResponseHead& head) = 0;
  // After the last chunk, with the body's own outcome (a read failure or write()'s error); what
  // it returns is the result.
  virtual lib::Status end(lib::Status body) = 0;
};

// Starts a request of that method; nothing is sent yet.
Request request(std::shared_ptr<Client> client, std::string_view method, std::string url);
// Adds the Authorization header with `value`, marked sensitive.
Request& request_header(Request& request, std::string value);
// Writes the value compactly as the body; Content-Type "application/json" unless one is set.
Request& json_body(Request& request, const nlohmann::json& value);
Request& json_body(Request& request, const util::json::Json& value);
// A form body (application/x-www-form-urlencoded), fields encoded in the given order.
Request& form_body(Request& request, const std::vector<std::pair<std::string, std::string>>& fields);

// Sends once. Every status that arrives is a response; a failure to get one is kind http.
lib::Task<lib::Result<Response>> send(Request request);
// GET with at most three attempts (pauses of 1 s and 2 s); a 4xx ends at once, transport
// failures and 5xx are tried again. The response (status below 400, body unread), or the
// last attempt's error as kind http.
lib::Task<lib::Result<Response>> send_with_retry(std::shared_ptr<Client> client, std::string url);
// GET with send_with_retry's attempts and pauses, each answer below 400 handed to the exchange on
// the transfer thread. The result is the exchange's end() (or begin()'s error), or the last
// attempt's error as kind http when no attempt got such an answer (begin() is then never called).
lib::Task<lib::Status> exchange_with_retry(std::shared_ptr<Client> client, std::string url,
                                           std::shared_ptr<Exchange> exchange, std::stop_token stop = {});
// The pause before attempt n (0-based) of send_with_retry, before time scaling.
std::chrono::milliseconds retry_pause(unsigned attempt);

// The whole body, at most max_bytes: an announced or streamed length over the cap fails with
// kind state "{url} sent more data than expected — stopped."; a read failure is kind http.
lib::Task<lib::Result<std::string>> read_body_capped(Response response, std::uint64_t max_bytes);
// The whole body with no cap.
lib::Task<lib::Result<std::string>> response_bytes(Response response);
// Streams the body into the sink; the number of bytes delivered, the sink's own error, or kind
// http for a failed read.
lib::Task<lib::Result<std::uint64_t>> stream_body(Response response, std::shared_ptr<BodySink> sink);

// The HTTP client's error values (kind http), shown after "Network error: ".
enum class BuilderKind { url, header };
lib::CommandError builder_error(BuilderKind kind, std::string_view cause);
// A JSON decoding failure of a response body: "error decoding response body", the cause left out.
lib::CommandError decode_error(std::string_view cause);
// The same failure carrying the JSON reader's message, for answers whose callers show it:
// "error decoding response body: missing field `sha512`".
lib::CommandError decode_error_carrying(std::string_view reader_message);
// The registered reason phrase of a status ("Not Found"); empty for a code without one.
std::string_view reason_phrase(int status);
// The status error for a 4xx or 5xx answer.
lib::CommandError status_error(int status, std::string_view url);

}  // namespace http
