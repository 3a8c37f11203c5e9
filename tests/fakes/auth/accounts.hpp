// Fake Microsoft identity platform, Xbox Live, XSTS and Minecraft services on the shared fake
// server. Every step checks its input against what an earlier step issued, so only a real chain
// gets through:
//   authorize  — the query (client id, redirect URI on localhost, scope, state, PKCE S256
//                challenge); answers with a redirect carrying a fresh code and the state
//   token      — the code with its redirect URI, client id and a verifier whose S256 matches the
//                challenge; or a refresh token issued before (each one used once)
//   Xbox Live  — the RPS ticket "d=" + an issued Microsoft access token
//   XSTS       — an issued Xbox Live token, RETAIL, the Minecraft relying party
//   login      — "XBL3.0 x={uhs};{xsts}" with the user hash of the same chain
//   profile    — "Bearer " + an issued Minecraft access token
// A step that refuses answers 400 with {"error": "..."} naming the check that failed.
//
// The fake browser (program ostrel-fake-browser, set as the opener) follows the authorize
// redirect to the launcher's loopback listener. What it does on the way is set here per sign-in
// (Browser) and handed to it in a header of the authorize answer.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fakes.hpp"

namespace fakes::accounts {

inline constexpr const char* LOGIN_HOST = "login.microsoftonline.com";
inline constexpr const char* AUTHORIZE_PATH = "/consumers/oauth2/v2.0/authorize";
inline constexpr const char* TOKEN_PATH = "/consumers/oauth2/v2.0/token";
inline constexpr const char* REPORT_PATH = "/fake-browser/report";
inline constexpr const char* XBL_HOST = "user.auth.xboxlive.com";
inline constexpr const char* XBL_PATH = "/user/authenticate";
inline constexpr const char* XSTS_HOST = "xsts.auth.xboxlive.com";
inline constexpr const char* XSTS_PATH = "/xsts/authorize";
inline constexpr const char* MC_HOST = "api.minecraftservices.com";
inline constexpr const char* LOGIN_PATH = "/authentication/login_with_xbox";
inline constexpr const char* PROFILE_PATH = "/minecraft/profile";

struct User {
  std::string id;    // the profile id
  std::string name;
};

enum class Step { authorize, token, xbl, xsts, login, profile };

// What the player and the browser do in one sign-in.
struct Browser {
  enum class Answer { approve, cancel, never_return } answer = Answer::approve;
  // Sent to the listener before the redirect, in this order: "favicon", "wrong-state",
  // "wrong-state-error", "no-query", "reset", "silent" (opened and left silent until the end),
  // "empty" (opened and closed without a byte).
  std::vector<std::string> strays;
  bool split = false;   // the redirect request in two writes, the request line cut in two
  bool ipv4 = false;    // connect to 127.0.0.1 instead of what "localhost" resolves to first
};

// One page the fake browser got back from the listener.
struct PageSeen {
  std::string what;   // the stray's name, or "redirect"
  std::string title;  // the page's heading, "" when no page came back
};

class Services {
 public:
  // Registers every route on the server.
  explicit Services(Server& server);

  void set_user(User user);            // who signs in at the authorize step
  void set_browser(Browser browser);   // for the next sign-ins
  // Replaces a step's answer (e.g. 401 with an XErr body, 503) while set; clear_override ends it.
  void override_step(Step step, Reply reply);
  void clear_override(Step step);
  // Holds the token endpoint's answers back this long.
  void set_token_delay(std::chrono::milliseconds delay);
  // Holds the token endpoint's answers back until release_tokens() (or a ceiling far above any
  // test's wait), so a test can act while a refresh is surely under way.
  void hold_tokens();
  void release_tokens();
  // Lifetime of the Minecraft tokens issued from now on.
  void set_minecraft_expires_in(std::uint64_t seconds);
  // A user hash the XSTS answer claims instead of the chain's own.
  void set_xsts_claims_uhs(std::optional<std::string> uhs);

  // What happened.
  std::vector<std::string> refusals() const;           // the checks that failed, in order
  std::size_t codes_redeemed() const;                   // code exchanges that passed every check
  std::size_t refreshes() const;                        // refresh grants that passed
  std::vector<PageSeen> pages_seen() const;             // from the fake browser's reports
  std::optional<std::string> last_state() const;        // of the last authorize request
  std::string last_refresh_token() const;               // the newest refresh token issued
  bool refresh_token_valid(const std::string& token) const;
  void revoke_refresh_tokens();                         // every refresh token stops working

 private:
  Reply authorize(const LoggedRequest& r);
  Reply token(const LoggedRequest& r);
  Reply xbl(const LoggedRequest& r);
  Reply xsts(const LoggedRequest& r);
  Reply login(const LoggedRequest& r);
  Reply profile(const LoggedRequest& r);
  Reply report(const LoggedRequest& r);
  Reply refuse(std::string why);
  std::optional<Reply> overridden(Step step);

  struct Code {
    std::string challenge, redirect_uri, client_id;
    User user;
    bool used = false;
  };
  struct Chain {
    User user;
    std::string uhs;
  };

  Server& server_;
  mutable std::mutex m_;
  User user_{"0f1e2d3c4b5a69788796a5b4c3d2e1f0", "Steve"};
  Browser browser_;
  std::map<Step, Reply> overrides_;
  std::chrono::milliseconds token_delay_{0};
  std::mutex hold_m_;
  std::condition_variable hold_cv_;
  bool tokens_held_ = false;
  std::uint64_t mc_expires_in_ = 86'400;
  std::optional<std::string> xsts_claims_uhs_;
  std::uint64_t serial_ = 0;
  std::map<std::string, Code> codes_;
  std::map<std::string, User> refresh_tokens_;  // live ones
  std::map<std::string, User> msa_access_;
  std::map<std::string, Chain> xbl_tokens_;
  std::map<std::string, Chain> xsts_tokens_;
  std::map<std::string, User> mc_tokens_;
  std::vector<std::string> refusals_;
  std::size_t codes_redeemed_ = 0;
  std::size_t refreshes_ = 0;
  std::vector<PageSeen> pages_;
  std::optional<std::string> last_state_;
  std::string last_refresh_;
};

// Parses an x-www-form-urlencoded text (the fake side's own reader).
std::vector<std::pair<std::string, std::string>> parse_form(std::string_view text);
std::string form_decode(std::string_view text);

// The path of the fake browser program.
std::string fake_browser_program();

}  // namespace fakes::accounts
