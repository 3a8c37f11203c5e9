/*
 * Plays the sign-in services for tests by registering one handler per endpoint on the fake server.
 * Each handler looks up what the caller sends in the map filled by the step before it, then issues
 * a new value into the next map: codes_, msa_access_, xbl_tokens_, xsts_tokens_, mc_tokens_. The
 * user travels along this chain, so the final profile belongs to whoever was set at authorize.
 * Handlers and setters share the state under m_, while holding back token answers uses a mutex of
 * its own. Failed checks are collected in refusals_ for the test to read.
 */
#include "accounts.hpp"

#include <openssl/evp.h>

#include <fmt/format.h>

#include "support/wait.hpp"

namespace fakes::accounts {

namespace {

// Compared whole after form decoding, so the order of the two scopes and the single space matter.
constexpr const char* kScope = "XboxLive.signin offline_access";

// Gives the unpadded base64url form of the SHA-256 digest, as PKCE S256 wants it. The 32 bytes
// make ten groups of three, which is 40 characters, and the two bytes left over make 3 more: 43 in
// all, the length authorize demands of a challenge.
std::string sha256_b64url(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), md, &len, EVP_sha256(), nullptr);
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned int i = 0;
  for (; i + 2 < len; i += 3) {
    unsigned v = md[i] << 16 | md[i + 1] << 8 | md[i + 2];
    for (int s = 18; s >= 0; s -= 6) out.push_back(abc[(v >> s) & 63]);
  }
  if (len - i == 1) {
    unsigned v = md[i] << 16;
    out.push_back(abc[(v >> 18) & 63]);
    out.push_back(abc[(v >> 12) & 63]);
  } else if (len - i == 2) {
    // Two bytes are 16 bits, spread over three characters of 6 bits. The last two bits are zero,
    // and no "=" is added.
    unsigned v = md[i] << 16 | md[i + 1] << 8;
    out.push_back(abc[(v >> 18) & 63]);
    out.push_back(abc[(v >> 12) & 63]);
    out.push_back(abc[(v >> 6) & 63]);
  }
  return out;
}

// Accepts the 8-4-4-4-12 form with hex digits of either case. A dash must stand at exactly the
// four given positions and nowhere else.
bool is_guid(const std::string& v) {
  if (v.size() != 36) return false;
  for (std::size_t i = 0; i < 36; ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (v[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  }
  return true;
}

// Wants one to five digits after the colon and nothing behind them, not even a slash. authorize
// relies on that when it appends "/?" to the address.
bool is_loopback_redirect(const std::string& v) {
  const std::string prefix = "http://localhost:";
  if (v.rfind(prefix, 0) != 0 || v.size() == prefix.size() || v.size() > prefix.size() + 5) return false;
  for (std::size_t i = prefix.size(); i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// Leaves only the unreserved URL characters as they are. A space becomes %20 and not "+", and "!"
// becomes %21. The loop variable is unsigned because isalnum must not be given a negative value.
std::string query_escape(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') out.push_back(static_cast<char>(c));
    else out += fmt::format("%{:02X}", c);
  }
  return out;
}

// The last value wins when a key is repeated. A missing key gives nullopt, which compares unequal
// to any text, so the checks of the form get(...) != "x" refuse missing fields as well.
std::optional<std::string> get(const std::vector<std::pair<std::string, std::string>>& form, std::string_view key) {
  std::optional<std::string> v;
  for (const auto& [k, val] : form)
    if (k == key) v = val;
  return v;
}

}  // namespace

std::string form_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      // In form encoding a plus stands for a space. A real plus arrives as %2B.
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      // An incomplete or non-hex escape is kept literally: in "a%2" the percent sign has only one
      // character after it, so all three characters come out unchanged.
      out.push_back(c);
    }
  }
  return out;
}

// Keeps the order and any repeated keys. "a=1&b" gives a with "1" and b with an empty value. The
// text is split before it is decoded, so an encoded %26 or %3D inside a value doesn't cut it.
std::vector<std::pair<std::string, std::string>> parse_form(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!text.empty()) {
    auto amp = text.find('&');
    std::string_view pair_text = text.substr(0, amp);
    auto eq = pair_text.find('=');
    out.emplace_back(form_decode(pair_text.substr(0, eq)),
                     eq == std::string_view::npos ? std::string() : form_decode(pair_text.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return out;
}

std::string fake_browser_program() { return OSTREL_FAKE_BROWSER; }

// The handlers capture this, so the object must outlive every request the server may still pass to
// them.
Services::Services(Server& server) : server_(server) {
  server_.route(LOGIN_HOST, AUTHORIZE_PATH, [this](const LoggedRequest& r) { return authorize(r); });
  server_.route(LOGIN_HOST, TOKEN_PATH, [this](const LoggedRequest& r) { return token(r); });
  server_.route(LOGIN_HOST, REPORT_PATH, [this](const LoggedRequest& r) { return report(r); });
  server_.route(XBL_HOST, XBL_PATH, [this](const LoggedRequest& r) { return xbl(r); });
  server_.route(XSTS_HOST, XSTS_PATH, [this](const LoggedRequest& r) { return xsts(r); });
  server_.route(MC_HOST, LOGIN_PATH, [this](const LoggedRequest& r) { return login(r); });
  server_.route(MC_HOST, PROFILE_PATH, [this](const LoggedRequest& r) { return profile(r); });
}

void Services::set_user(User user) {
  std::lock_guard lock(m_);
  user_ = std::move(user);
}
void Services::set_browser(Browser browser) {
  std::lock_guard lock(m_);
  browser_ = std::move(browser);
}
// The answer stays in force for every later request to that step until clear_override, not just
// for the next one.
void Services::override_step(Step step, Reply reply) {
  std::lock_guard lock(m_);
  overrides_[step] = std::move(reply);
}
void Services::clear_override(Step step) {
  std::lock_guard lock(m_);
  overrides_.erase(step);
}
void Services::set_token_delay(std::chrono::milliseconds delay) {
  std::lock_guard lock(m_);
  token_delay_ = delay;
}
// Uses hold_m_ and not m_, so a token request that waits doesn't block the other steps or the
// getters.
void Services::hold_tokens() {
  std::lock_guard lock(hold_m_);
  tokens_held_ = true;
}
void Services::release_tokens() {
  {
    std::lock_guard lock(hold_m_);
    tokens_held_ = false;
  }
  // Notified after the lock is dropped, so a woken handler can take hold_m_ at once.
  hold_cv_.notify_all();
}
void Services::set_minecraft_expires_in(std::uint64_t seconds) {
  std::lock_guard lock(m_);
  mc_expires_in_ = seconds;
}
void Services::set_xsts_claims_uhs(std::optional<std::string> uhs) {
  std::lock_guard lock(m_);
  xsts_claims_uhs_ = std::move(uhs);
}
std::vector<std::string> Services::refusals() const {
  std::lock_guard lock(m_);
  return refusals_;
}
std::size_t Services::codes_redeemed() const {
  std::lock_guard lock(m_);
  return codes_redeemed_;
}
std::size_t Services::refreshes() const {
  std::lock_guard lock(m_);
  return refreshes_;
}
std::vector<PageSeen> Services::pages_seen() const {
  std::lock_guard lock(m_);
  return pages_;
}
std::optional<std::string> Services::last_state() const {
  std::lock_guard lock(m_);
  return last_state_;
}
std::string Services::last_refresh_token() const {
  std::lock_guard lock(m_);
  return last_refresh_;
}
bool Services::refresh_token_valid(const std::string& token) const {
  std::lock_guard lock(m_);
  return refresh_tokens_.count(token) != 0;
}
// Only refresh tokens go. Access tokens already issued still work in the later steps.
void Services::revoke_refresh_tokens() {
  std::lock_guard lock(m_);
  refresh_tokens_.clear();
}

// Called with m_ held.
Reply Services::refuse(std::string why) {
  // The same text goes into the log and the answer, so a test can see which check failed from
  // either side. m_ isn't recursive, so locking it here would deadlock.
  refusals_.push_back(why);
  return Reply::json({{"error", "invalid_request"}, {"error_description", why}}, 400);
}

// Also needs m_ held by the caller. It returns a copy, and the handlers ask it before any check,
// so an overridden step validates nothing, issues nothing and logs no refusal.
std::optional<Reply> Services::overridden(Step step) {
  auto it = overrides_.find(step);
  if (it == overrides_.end()) return std::nullopt;
  return it->second;
}

// Checks the query, then answers with the redirect that the fake browser follows. Only a request
// that passes every check sets last_state_, and only an approved one creates a code.
Reply Services::authorize(const LoggedRequest& r) {
  std::lock_guard lock(m_);
  if (auto o = overridden(Step::authorize)) return *o;
  if (r.method != "GET") return refuse("authorize: method " + r.method);
  auto q = parse_form(r.query());
  auto client_id = get(q, "client_id").value_or("");
  auto redirect_uri = get(q, "redirect_uri").value_or("");
  auto state = get(q, "state").value_or("");
  auto challenge = get(q, "code_challenge").value_or("");
  if (!is_guid(client_id)) return refuse("authorize: client_id");
  if (get(q, "response_type") != "code") return refuse("authorize: response_type");
  if (!is_loopback_redirect(redirect_uri)) return refuse("authorize: redirect_uri");
  if (get(q, "response_mode") != "query") return refuse("authorize: response_mode");
  if (get(q, "scope") != kScope) return refuse("authorize: scope");
  if (state.empty()) return refuse("authorize: state");
  if (challenge.size() != 43) return refuse("authorize: code_challenge");
  if (get(q, "code_challenge_method") != "S256") return refuse("authorize: code_challenge_method");
  if (get(q, "prompt") != "select_account") return refuse("authorize: prompt");
  last_state_ = state;

  // Travels in a header of the answer, so the browser program needs no other channel to learn how
  // to behave. It is added to all three kinds of answer below.
  nlohmann::json instructions = {{"strays", browser_.strays}, {"split", browser_.split}, {"ipv4", browser_.ipv4}};
  Reply reply;
  if (browser_.answer == Browser::Answer::never_return) {
    // A plain page without a redirect: the browser has nowhere to go, and the launcher's listener
    // never hears of this sign-in.
    reply = Reply::text(200, "<html><body>Pick an account</body></html>");
  } else {
    std::string query;
    if (browser_.answer == Browser::Answer::approve) {
      // Real codes carry characters that travel percent-encoded.
      std::string code = fmt::format("M.C5_BL2.2.U.fake-{}!code$", ++serial_);
      // Stored under the unescaped text, because token looks it up after form decoding. The user
      // is copied now, so a later set_user doesn't change who this code signs in.
      codes_[code] = Code{challenge, redirect_uri, client_id, user_, false};
      query = fmt::format("code={}&state={}", query_escape(code), query_escape(state));
    } else {
      // A cancelled sign-in still returns the state, so the listener can match the error to its
      // own request.
      query = fmt::format(
          "error=access_denied&error_description={}&state={}",
          query_escape("The user has denied access to the scope requested by the client application."),
          query_escape(state));
    }
    reply = Reply::redirect(302, redirect_uri + "/?" + query);
  }
  reply.headers.emplace_back("x-fake-browser", instructions.dump());
  return reply;
}

Reply Services::token(const LoggedRequest& r) {
  {
    // The wait comes before m_ is taken. With m_ held, a test couldn't inspect or change anything
    // while a token request is held back.
    std::unique_lock hold(hold_m_);
    // The ceiling ends the wait even if release_tokens is never called; the request is then
    // handled as usual.
    hold_cv_.wait_for(hold, support::kEventCeiling, [&] { return !tokens_held_; });
  }
  std::lock_guard lock(m_);
  // Wrapped in a lambda so that every way out, including overrides and refusals, passes the line
  // that sets the delay.
  Reply reply = [&]() -> Reply {
    if (auto o = overridden(Step::token)) return *o;
    if (r.method != "POST") return refuse("token: method " + r.method);
    if (r.header("content-type") != "application/x-www-form-urlencoded") return refuse("token: content type");
    auto form = parse_form(r.body);
    auto client_id = get(form, "client_id").value_or("");
    if (!is_guid(client_id)) return refuse("token: client_id");
    if (get(form, "scope") != kScope) return refuse("token: scope");
    auto grant = get(form, "grant_type").value_or("");
    User user;
    if (grant == "authorization_code") {
      auto it = codes_.find(get(form, "code").value_or(""));
      if (it == codes_.end()) return refuse("token: unknown code");
      Code& c = it->second;
      // Used codes stay in the map, which lets a second redemption be told apart from an unknown
      // code.
      if (c.used) return refuse("token: code used twice");
      if (get(form, "redirect_uri") != c.redirect_uri) return refuse("token: redirect_uri differs");
      if (client_id != c.client_id) return refuse("token: client_id differs");
      auto verifier = get(form, "code_verifier").value_or("");
      // PKCE allows verifiers of 43 to 128 characters.
      if (verifier.size() < 43 || verifier.size() > 128) return refuse("token: verifier length");
      if (sha256_b64url(verifier) != c.challenge) return refuse("token: verifier does not match the challenge");
      // Set only after every check has passed, so a refused exchange doesn't use up the code.
      c.used = true;
      ++codes_redeemed_;
      user = c.user;
    } else if (grant == "refresh_token") {
      auto it = refresh_tokens_.find(get(form, "refresh_token").value_or(""));
      // Answered without refuse, so a stale refresh token doesn't appear in refusals(). The
      // launcher gets the invalid_grant error that a spent or revoked token causes.
      if (it == refresh_tokens_.end())
        return Reply::json({{"error", "invalid_grant"},
                            {"error_description", "AADSTS70000: The refresh token was already used or revoked.\r\n"
                                                  "Trace ID: fake"}},
                           400);
      // Copied before the erase, which destroys the entry. Each refresh token works once, and the
      // new one issued below takes its place.
      user = it->second;
      refresh_tokens_.erase(it);
      ++refreshes_;
    } else {
      return refuse("token: grant_type " + grant);
    }
    // One counter serves all issued values, so no two are alike: after code 1, the access token
    // gets 2 and the refresh token 3.
    std::string access = fmt::format("EwB-msa-access-{}", ++serial_);
    std::string refresh = fmt::format("M.R3_BAY.-msa-refresh-{}", ++serial_);
    msa_access_[access] = user;
    refresh_tokens_[refresh] = user;
    last_refresh_ = refresh;
    return Reply::json({{"token_type", "bearer"},
                        {"scope", kScope},
                        {"expires_in", 3600},
                        {"access_token", access},
                        {"refresh_token", refresh}});
  }();
  // The delay is handed over with the reply instead of being slept through here, where m_ is held.
  reply.delay = token_delay_;
  return reply;
}

Reply Services::xbl(const LoggedRequest& r) {
  std::lock_guard lock(m_);
  if (auto o = overridden(Step::xbl)) return *o;
  if (r.header("content-type") != "application/json") return refuse("xbl: content type");
  // Parsing without exceptions gives a discarded value for broken JSON. That isn't an object, so
  // the next line refuses it.
  nlohmann::json b = nlohmann::json::parse(r.body, nullptr, false);
  if (!b.is_object()) return refuse("xbl: body");
  const auto& p = b.value("Properties", nlohmann::json::object());
  if (p.value("AuthMethod", "") != "RPS") return refuse("xbl: AuthMethod");
  if (p.value("SiteName", "") != XBL_HOST) return refuse("xbl: SiteName");
  std::string ticket = p.value("RpsTicket", "");
  if (ticket.rfind("d=", 0) != 0) return refuse("xbl: RpsTicket form");
  // Cuts off the two characters of "d=" and looks up the rest, which must be an access token
  // issued by token.
  auto it = msa_access_.find(ticket.substr(2));
  if (it == msa_access_.end()) return refuse("xbl: unknown Microsoft access token");
  if (b.value("RelyingParty", "") != "http://auth.xboxlive.com") return refuse("xbl: RelyingParty");
  if (b.value("TokenType", "") != "JWT") return refuse("xbl: TokenType");
  std::string token = fmt::format("xbl-token-{}", ++serial_);
  // Adding the serial makes the user hash different for each chain, so login can notice a hash
  // taken from another sign-in.
  std::string uhs = fmt::format("{}", 1234567890000000000ull + serial_);
  xbl_tokens_[token] = Chain{it->second, uhs};
  return Reply::json({{"IssueInstant", "2026-01-01T00:00:00Z"},
                      {"Token", token},
                      {"DisplayClaims", {{"xui", nlohmann::json::array({{{"uhs", uhs}}})}}}});
}

Reply Services::xsts(const LoggedRequest& r) {
  std::lock_guard lock(m_);
  if (auto o = overridden(Step::xsts)) return *o;
  if (r.header("content-type") != "application/json") return refuse("xsts: content type");
  nlohmann::json b = nlohmann::json::parse(r.body, nullptr, false);
  if (!b.is_object()) return refuse("xsts: body");
  const auto& p = b.value("Properties", nlohmann::json::object());
  if (p.value("SandboxId", "") != "RETAIL") return refuse("xsts: SandboxId");
  auto tokens = p.value("UserTokens", nlohmann::json::array());
  if (tokens.size() != 1 || !tokens[0].is_string()) return refuse("xsts: UserTokens");
  auto it = xbl_tokens_.find(tokens[0].get<std::string>());
  if (it == xbl_tokens_.end()) return refuse("xsts: unknown Xbox Live token");
  if (b.value("RelyingParty", "") != "rp://api.minecraftservices.com/") return refuse("xsts: RelyingParty");
  if (b.value("TokenType", "") != "JWT") return refuse("xsts: TokenType");
  std::string token = fmt::format("xsts-token-{}", ++serial_);
  // The chain keeps its real user hash even when the answer claims another one. A client that
  // passes the claimed hash on is then refused at login, which is how a test provokes a mismatch.
  xsts_tokens_[token] = it->second;
  std::string claimed = xsts_claims_uhs_.value_or(it->second.uhs);
  return Reply::json({{"Token", token}, {"DisplayClaims", {{"xui", nlohmann::json::array({{{"uhs", claimed}}})}}}});
}

Reply Services::login(const LoggedRequest& r) {
  std::lock_guard lock(m_);
  if (auto o = overridden(Step::login)) return *o;
  if (r.header("content-type") != "application/json") return refuse("login: content type");
  nlohmann::json b = nlohmann::json::parse(r.body, nullptr, false);
  // The identity token must be the only field in the body.
  if (!b.is_object() || b.size() != 1) return refuse("login: body");
  std::string identity = b.value("identityToken", "");
  const std::string prefix = "XBL3.0 x=";
  auto semi = identity.find(';');
  if (identity.rfind(prefix, 0) != 0 || semi == std::string::npos) return refuse("login: identityToken form");
  // For "XBL3.0 x=123;xsts-token-5" the prefix is 9 characters long and the semicolon is at 12, so
  // the hash is "123" and the token is everything after the semicolon.
  std::string uhs = identity.substr(prefix.size(), semi - prefix.size());
  auto it = xsts_tokens_.find(identity.substr(semi + 1));
  if (it == xsts_tokens_.end()) return refuse("login: unknown XSTS token");
  if (uhs != it->second.uhs) return refuse("login: user hash of another chain");
  std::string token = fmt::format("mc-access-{}", ++serial_);
  mc_tokens_[token] = it->second.user;
  // The lifetime is only reported to the client. mc_tokens_ keeps no expiry, so profile goes on
  // accepting the token.
  return Reply::json({{"username", "fake-username"},
                      {"roles", nlohmann::json::array()},
                      {"access_token", token},
                      {"token_type", "Bearer"},
                      {"expires_in", mc_expires_in_}});
}

Reply Services::profile(const LoggedRequest& r) {
  std::lock_guard lock(m_);
  if (auto o = overridden(Step::profile)) return *o;
  if (r.method != "GET") return refuse("profile: method " + r.method);
  std::string auth = r.header("authorization").value_or("");
  if (auth.rfind("Bearer ", 0) != 0) return refuse("profile: Authorization form");
  auto it = mc_tokens_.find(auth.substr(7));
  // An unknown token gets a bare 401 and no entry in refusals_, unlike a malformed header.
  if (it == mc_tokens_.end()) return Reply::status_only(401);
  return Reply::json({{"id", it->second.id},
                      {"name", it->second.name},
                      {"skins", nlohmann::json::array({{{"id", "s1"}, {"state", "ACTIVE"}, {"url", "http://x/y"}}})},
                      {"capes", nlohmann::json::array()}});
}

// Takes what the fake browser saw. It has no override and refuses nothing: a body without pages is
// ignored and still gets 204. Pages from several reports add up in order of arrival.
Reply Services::report(const LoggedRequest& r) {
  std::lock_guard lock(m_);
  nlohmann::json b = nlohmann::json::parse(r.body, nullptr, false);
  if (b.is_object() && b.contains("pages"))
    for (const auto& p : b["pages"]) pages_.push_back(PageSeen{p.value("what", ""), p.value("title", "")});
  return Reply::status_only(204);
}

}  // namespace fakes::accounts
