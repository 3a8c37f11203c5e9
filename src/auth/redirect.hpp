// The loopback receiver of the sign-in redirect.
//
// It listens on 127.0.0.1 (and ::1 on the same port when that can be bound) and serves every
// connection on its own: each reads up to the end of its request head (capped, with a time limit
// per connection), is answered with a small page and closed. A connection that fails, stays
// silent or asks for something else (the site icon, a redirect of another sign-in) is answered
// or dropped and the wait goes on; only the redirect that carries this attempt's state ends it:
// with the code, or with the cancellation when Microsoft sent an error.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "core/runtime.hpp"

namespace auth::msa {

// The parameters of one request.
struct RedirectParams {
  std::optional<std::string> code;
  std::optional<std::string> state;
  std::optional<std::string> error;  // "error" or "error_description", the last one given
};

// Reads the request line of a request head: its target's query, split and decoded.
RedirectParams parse_redirect(std::string_view head);

enum class Page { signed_in, cancelled, not_this_sign_in };
// The whole answer (status line, headers, HTML) for a page.
std::string page_response(Page page);

// What one request means for the attempt waiting with `expected_state`.
enum class Verdict { code, cancelled, ignore };
Verdict judge(const RedirectParams& params, std::string_view expected_state);

// Limits of one connection.
inline constexpr std::size_t HEAD_CAP = 32 * 1024;
inline constexpr std::chrono::seconds CONNECTION_TIME_LIMIT{10};

// The sentences of the attempt's end.
inline constexpr std::string_view CANCELLED = "Microsoft sign-in was cancelled.";
inline constexpr std::string_view TIMED_OUT = "Sign-in timed out — the browser never came back.";

// Listeners of one attempt, open from bind() until the receiver is done or dropped.
class RedirectListener {
 public:
  // Binds 127.0.0.1 on a port the system picks, and ::1 on the same port when it can.
  static lib::Result<std::shared_ptr<RedirectListener>> bind(asio::any_io_executor ex);
  ~RedirectListener();

  std::uint16_t port() const;
  bool has_ipv6() const;

  // Starts serving connections for this state. Call once.
  void start(std::string expected_state);
  // Arms the deadline: when it passes first, the wait ends with TIMED_OUT.
  void set_deadline(std::chrono::steady_clock::duration after);
  // The code of the redirect, or the error that ended the wait. Listeners are closed by then.
  lib::Task<lib::Result<std::string>> wait();
  // Ends the wait with this error (when nothing else ended it) and closes the listeners.
  void stop(lib::CommandError reason);

  struct Impl;

 private:
  explicit RedirectListener(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

}  // namespace auth::msa
