// Local stand-ins for the outside services: one HTTPS listener on 127.0.0.1 (an ephemeral port)
// that plays every host, routed by the Host header, with a request log and scripted answers.
//
// A throw-away CA is made when the server starts; each host the client names (TLS SNI) gets a
// certificate signed by it. The server writes the file that OSTREL_TEST_CONFIG names:
// "connect_to" sends every host except localhost to the listener, "ca_file" trusts the CA.
//
//   fakes::Server& fake = fakes::shared();   // before the first request of the test program
//   fake.reset();
//   fake.serve("piston-meta.mojang.com", "/mc/game/version_manifest_v2.json", fakes::Reply::json(doc));
//   fake.script("api.modrinth.com", "/v2/project/x", {fakes::Reply::status_only(503), fakes::Reply::ok("{}")});
//   fake.route("api.ostrel.dev", "/v1/telemetry", [](const fakes::LoggedRequest& r) { ... return reply; });
//   ... run the product code ...
//   auto log = fake.requests("api.modrinth.com", "/v2/project/x");
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakes {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One request as it arrived.
struct LoggedRequest {
  std::string method;
  std::string host;    // the Host header without its port, lower case
  std::string target;  // path with query, exactly as sent
  Headers headers;     // names in lower case, in arrival order
  std::string body;
  std::chrono::steady_clock::time_point time;  // when its head had been read
  int in_flight = 0;   // requests being answered at that moment, this one included

  std::optional<std::string> header(std::string_view name) const;  // case ignored
  std::string path() const;   // target without the query
  std::string query() const;  // after '?', or empty
  nlohmann::json json() const;  // the body parsed (throws when it is not JSON)
};

// One scripted answer and how it is delivered.
struct Reply {
  int status = 200;
  Headers headers;  // extra headers (Content-Type, Location, ETag, ...)
  std::string body;
  std::shared_ptr<const std::string> shared_body;  // used instead of `body` when set (big files)

  std::chrono::milliseconds delay{0};  // wait before the head is sent
  bool chunked = false;                // Transfer-Encoding: chunked
  std::optional<std::uint64_t> announced_length;  // Content-Length to claim (may lie)
  bool no_length = false;              // neither length nor chunks: the body ends at close
  std::optional<std::size_t> cut_after;  // send only this many body bytes, then close
  std::chrono::milliseconds stall{0};  // after the head and the first `cut_after` bytes, wait this long
  bool close = false;                  // close the connection after this answer
  bool hang_up = false;                // close the connection without answering at all

  static Reply ok(std::string body, std::string content_type = "application/octet-stream");
  static Reply json(const nlohmann::json& value, int status = 200);
  static Reply text(int status, std::string body);
  static Reply status_only(int status);
  static Reply redirect(int status, std::string location);
  static Reply dropped();  // hang_up: the connection ends before any answer
  // `size` bytes of a fixed pattern (cheap to make, same bytes every time for the same seed).
  static std::shared_ptr<const std::string> pattern(std::size_t size, std::uint32_t seed = 1);

  const std::string& bytes() const { return shared_body ? *shared_body : body; }
};

using Handler = std::function<Reply(const LoggedRequest&)>;

struct Options {
  unsigned threads = 4;  // kept for callers; every connection has its own thread
  // Called for every request as it is logged (on a server thread).
  std::function<void(const LoggedRequest&)> on_request;
};

class Server {
 public:
  explicit Server(Options options = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::uint16_t port() const;
  const std::string& dir() const;          // the server's temp folder
  const std::string& ca_file() const;      // the CA certificate (PEM)
  const std::string& config_path() const;  // the OSTREL_TEST_CONFIG file
  // Rewrites the config file with these keys added (e.g. {"time_scale": 0.01}). The product
  // reads it once per process, so tests set what they need before their first request.
  void write_config(const nlohmann::json& extra = nlohmann::json::object());

  // Routes by host and path (the query is not looked at). The latest registration wins; an
  // exact route wins over a prefix route.
  void route(std::string host, std::string path, Handler handler);
  void route_prefix(std::string host, std::string path_prefix, Handler handler);
  void serve(std::string host, std::string path, Reply reply);
  // Answers in turn; the last one repeats.
  void script(std::string host, std::string path, std::vector<Reply> replies);
  void clear_routes();
  // Calls `fn` with every exact route's answer to a plain GET (scripted routes give their next
  // reply). For tools that copy what a fake serves into files for another server.
  void for_each_route(const std::function<void(const std::string& host, const std::string& path, const Reply&)>& fn);
  void clear_log();
  void reset();  // routes and log

  std::vector<LoggedRequest> requests() const;
  std::vector<LoggedRequest> requests(std::string_view host, std::string_view path) const;
  std::size_t count(std::string_view host, std::string_view path) const;
  int max_in_flight() const;  // the most requests answered at once since the last clear_log
  std::size_t connections() const;  // TLS connections accepted since the last clear_log

  static std::string url(std::string_view host, std::string_view target);  // "https://host/target"

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The process-wide server for tests: started on first use, with OSTREL_TEST_CONFIG pointing at
// its config file and the proxy variables cleared, so every client in the process reaches it.
// `extra` keys go into the config on the first call only (e.g. {"time_scale": 0.01}).
Server& shared(const nlohmann::json& extra = nlohmann::json::object());

}  // namespace fakes
