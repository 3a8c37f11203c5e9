// The Microsoft half of sign-in: the client id, the token endpoint (authorization code and
// refresh grants), and the interactive sign-in through the system browser with PKCE (S256),
// a state value and a redirect to a loopback listener.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "core/task.hpp"

namespace http {
class Client;
}
namespace platform {
class Opener;
}
namespace settings {
struct Settings;
}

namespace auth::msa {

// The Microsoft identity platform's authority for consumer accounts.
inline constexpr std::string_view AUTHORITY = "https://login.microsoftonline.com/consumers";
inline constexpr std::string_view SCOPE = "XboxLive.signin offline_access";
inline constexpr std::string_view TOKEN_PATH = "/oauth2/v2.0/token";
inline constexpr std::string_view AUTHORIZE_PATH = "/oauth2/v2.0/authorize";
// The launcher's registered application id (a build setting, OSTREL_MSA_CLIENT_ID).
std::string_view default_client_id();

// The token endpoint's answer on success. expires_in is 0 when absent.
struct MsaTokens {
  std::string access_token;
  std::string refresh_token;
  std::uint64_t expires_in = 0;
};

// The token endpoint's answer on failure; each text empty when absent.
struct TokenError {
  std::string error;
  std::string error_description;
};

using GrantPairs = std::vector<std::pair<std::string, std::string>>;

// The configured msa_client_id, trimmed, when it is a GUID in the 8-4-4-4-12 form; else the
// default. Always 36 characters.
std::string client_id(const settings::Settings& settings);
// The same test on a raw value.
bool is_guid(std::string_view value);

lib::Result<MsaTokens> parse_tokens(std::string_view body);
lib::Result<TokenError> parse_token_error(std::string_view body);
// "{error} — {first line of error_description}" for the log.
std::string token_error_detail(const TokenError& e);
// The form of one exchange: client_id, scope, then the grant pairs in order.
GrantPairs token_form(std::string_view client_id, const GrantPairs& grant);

// One POST to the token endpoint, sent once. A transport failure or an unreadable success body
// is kind http; any other status is kind auth "Microsoft wouldn't finish the sign-in — try
// again." with one log line (the OAuth error and the first line of its description).
lib::Task<lib::Result<MsaTokens>> request_token(std::shared_ptr<http::Client> client, std::string client_id,
                                                GrantPairs grant);

// Text routines of the interactive sign-in.
// `bytes` random bytes from a secure source, base64url without padding.
std::string random_urlsafe(std::size_t bytes);
// A query value: "+" is a space, "%XX" a byte, a "%" without two hex digits itself; the result
// with each maximal invalid UTF-8 part replaced by U+FFFD.
std::string url_decode(std::string_view value);
// base64url (unpadded) of SHA-256 over the verifier's text.
std::string code_challenge(std::string_view verifier);
// The authorize URL with its nine query parameters in order.
std::string authorize_url(std::string_view client_id, std::string_view redirect_uri, std::string_view state,
                          std::string_view challenge);

class RedirectListener;

// The browser wait of the sign-in under way, so that the player can end it (cancel_sign_in).
// One per AppState; a newer sign-in takes the place of an older one.
class PendingSignIn {
 public:
  void begin(const std::shared_ptr<RedirectListener>& listener);
  void end(const RedirectListener* listener);
  // Ends the wait under way with the cancellation; false when no sign-in waits.
  bool cancel();

 private:
  std::mutex m_;
  std::weak_ptr<RedirectListener> listener_;
};

// The whole browser sign-in, ending with the code exchange.
// The browser is opened with `opener`; the wait is registered with `pending` while it runs.
lib::Task<lib::Result<MsaTokens>> sign_in_interactive(std::shared_ptr<http::Client> client, std::string client_id,
                                                     const platform::Opener& opener, PendingSignIn* pending = nullptr);

}  // namespace auth::msa
