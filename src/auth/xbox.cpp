/*
 * Carries a Microsoft access token through Xbox Live to a Minecraft session and profile, with one
 * HTTP request per step. The data sets the order: xbl_authenticate gives a token and a user hash,
 * xsts_authorize exchanges that token for another, minecraft_login joins the hash with the second
 * token, and fetch_profile uses the Minecraft token that comes back. A step deals with its own
 * special status first, if it has one, then leaves the rest to success_body and a parser. No state
 * is kept between calls; the caller passes the values on.
 */
#include "auth/xbox.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "auth/auth.hpp"
#include "auth/decode.hpp"
#include "http/client.hpp"
#include "util/record.hpp"

namespace auth::xbox {

namespace {

using util::json::Value;
using util::record::field;
using util::record::required;
namespace json = util::json;

// The claims an Xbox answer carries: the user hash of each.
struct Xui {
  std::string uhs;
};
struct DisplayClaims {
  std::vector<Xui> xui;
};
struct XstsError {
  // The 0 never stands for a missing code: the field is required, so a body without XErr fails to
  // parse.
  std::uint64_t xerr = 0;
};

// The unnamed pointer only selects the overload for its type; its value isn't read. The other
// tables work the same way.
constexpr auto record_table(const Xui*) {
  return util::record::table<Xui>("Xui", field("uhs", &Xui::uhs, required));
}
constexpr auto record_table(const DisplayClaims*) {
  return util::record::table<DisplayClaims>("DisplayClaims", field("xui", &DisplayClaims::xui, required));
}
constexpr auto record_table(const XstsError*) {
  return util::record::table<XstsError>("XstsError", field("XErr", &XstsError::xerr, required));
}

// Flattens the nested claims into a plain list: {"xui":[{"uhs":"a"},{"uhs":"b"}]} becomes "a",
// "b". A failed read returns before out is touched. An empty xui is accepted here and left for
// xbl_authenticate to refuse.
lib::Status read_claims(const Value& v, std::vector<std::string>& out) {
  DisplayClaims claims;
  OSTREL_CHECK(util::record::read_value(v, claims));
  out.clear();
  for (Xui& x : claims.xui) out.push_back(std::move(x.uhs));
  return {};
}

// One step's answer: the status first (the caller's special status already handled), then the
// body of a success. Sends once; a failed status logs "HTTP {status}" under the step's tag.
struct Step {
  std::string_view sentence;
  std::string_view tag;
};

lib::Task<lib::Result<std::string>> success_body(http::Response answer, Step step) {
  int status = answer.status();
  // Redirects fail here too, as does every status outside 200 to 299: the error takes the step's
  // sentence and tag, with the status as its detail.
  if (status < 200 || status > 299) {
    std::string detail = status_detail(status);
    co_return lib::fail(user_error(step.sentence, step.tag, detail));
  }
  auto body = co_await http::response_bytes(std::move(answer));
  co_return body;
}

// Leaves the status to the caller, which may have a special case for it. url is only a view, so
// its text has to outlive the coroutine's start; the callers pass constants.
lib::Task<lib::Result<http::Response>> post_json(std::shared_ptr<http::Client> client, std::string_view url,
                                                 nlohmann::json body) {
  http::Request q = http::request(client, "POST", std::string(url));
  http::json_body(q, body);
  auto sent = co_await http::send(std::move(q));
  co_return sent;
}

}  // namespace

// The ticket is the token with "d=" in front: "abc" is sent as "d=abc".
nlohmann::json xbl_body(std::string_view msa_access_token) {
  nlohmann::json props = {{"AuthMethod", "RPS"},
                          {"SiteName", XBL_SITE_NAME},
                          {"RpsTicket", fmt::format("d={}", msa_access_token)}};
  return {{"Properties", props}, {"RelyingParty", XBL_RELYING_PARTY}, {"TokenType", "JWT"}};
}

// UserTokens has to be an array even though it holds a single token, hence the explicit array
// call.
nlohmann::json xsts_body(std::string_view xbl_token) {
  nlohmann::json props = {{"SandboxId", "RETAIL"}, {"UserTokens", nlohmann::json::array({xbl_token})}};
  return {{"Properties", props}, {"RelyingParty", MINECRAFT_RELYING_PARTY}, {"TokenType", "JWT"}};
}

// For hash "12" and token "abc" the value is "XBL3.0 x=12;abc". The double braces matter:
// nlohmann::json makes an object of a list of pairs, while single braces would give an array of
// two strings.
nlohmann::json login_body(std::string_view uhs, std::string_view xsts_token) {
  return {{"identityToken", fmt::format("XBL3.0 x={};{}", uhs, xsts_token)}};
}

// Both Xbox steps are parsed with this table. DisplayClaims is required, so it must be readable
// even for xsts_authorize, which uses only the token.
constexpr auto record_table(const XboxTokenResponse*) {
  return util::record::table<XboxTokenResponse>("XboxTokenResponse",  //
                                                field("Token", &XboxTokenResponse::token, required),
                                                field<read_claims>("DisplayClaims", &XboxTokenResponse::uhs, required));
}

constexpr auto record_table(const McTokens*) {
  return util::record::table<McTokens>("McTokens",  //
                                       field("access_token", &McTokens::access_token, required),
                                       field("expires_in", &McTokens::expires_in, required));
}

lib::Result<XboxTokenResponse> parse_xbox_token(std::string_view body) {
  return util::record::parse<XboxTokenResponse>(body);
}

lib::Result<std::uint64_t> parse_xsts_error(std::string_view body) {
  OSTREL_TRY(XstsError e, util::record::parse<XstsError>(body));
  return e.xerr;
}

lib::Result<McTokens> parse_mc_tokens(std::string_view body) { return util::record::parse<McTokens>(body); }

// Goes through read_profile, which also reads the profile of a stored account, so a change to that
// reader affects both.
lib::Result<McProfile> parse_profile(std::string_view body) {
  OSTREL_TRY(json::Document doc, json::Document::parse(body));
  McProfile p;
  OSTREL_CHECK(read_profile(doc.root(), p));
  return p;
}

// A status without a phrase still gives a full text: if 599 has none, the result is "HTTP 599
// <unknown status code>".
std::string status_detail(int status) {
  std::string_view reason = http::reason_phrase(status);
  return fmt::format("HTTP {} {}", status, reason.empty() ? std::string_view("<unknown status code>") : reason);
}

lib::Task<lib::Result<XblToken>> xbl_authenticate(std::shared_ptr<http::Client> client, std::string msa_access_token) {
  nlohmann::json request_body = xbl_body(msa_access_token);
  auto sent = co_await post_json(client, XBL_AUTHENTICATE_URL, std::move(request_body));
  if (!sent.ok()) co_return lib::fail(std::move(sent).error());
  Step step{"Xbox Live wouldn't sign this account in — try again in a moment.", "xbl authenticate"};
  auto body = co_await success_body(std::move(sent).value(), step);
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto parsed = parse_xbox_token(*body);
  if (!parsed.ok()) co_return lib::fail(decode_failure(parsed.error()));
  // An empty list parses without error, and front() on it would be undefined behaviour. Of several
  // hashes, the first is used.
  if (parsed->uhs.empty())
    co_return lib::fail(lib::CommandError::auth("Xbox Live sent back an answer Ostrel couldn't use."));
  co_return XblToken{std::move(parsed->token), std::move(parsed->uhs.front())};
}

lib::Task<lib::Result<std::string>> xsts_authorize(std::shared_ptr<http::Client> client, std::string xbl_token) {
  nlohmann::json request_body = xsts_body(xbl_token);
  auto sent = co_await post_json(client, XSTS_AUTHORIZE_URL, std::move(request_body));
  if (!sent.ok()) co_return lib::fail(std::move(sent).error());
  http::Response answer = std::move(sent).value();
  // Handled before success_body, whose general sentence would lose the reason. A body with an XErr
  // number becomes the error for that code; one that can't be read or parsed falls through to the
  // plain refusal.
  if (answer.status() == 401) {
    auto body = co_await http::response_bytes(std::move(answer));
    if (body.ok()) {
      auto xerr = parse_xsts_error(*body);
      if (xerr.ok()) co_return lib::fail(lib::CommandError::xsts(*xerr));
    }
    co_return lib::fail(lib::CommandError::auth("Xbox Live refused this account."));
  }
  Step step{"Xbox Live wouldn't authorize this account — try again in a moment.", "xsts authorize"};
  auto body = co_await success_body(std::move(answer), step);
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto parsed = parse_xbox_token(*body);
  if (!parsed.ok()) co_return lib::fail(decode_failure(parsed.error()));
  co_return std::move(parsed->token);
}

lib::Task<lib::Result<McTokens>> minecraft_login(std::shared_ptr<http::Client> client, std::string uhs,
                                                 std::string xsts_token) {
  nlohmann::json request_body = login_body(uhs, xsts_token);
  auto sent = co_await post_json(client, MINECRAFT_LOGIN_URL, std::move(request_body));
  if (!sent.ok()) co_return lib::fail(std::move(sent).error());
  http::Response answer = std::move(sent).value();
  // Caught ahead of success_body because its advice to try again would not help: the refusal
  // concerns the client ID, not the account.
  if (answer.status() == 403)
    co_return lib::fail(lib::CommandError::auth(
        "Minecraft services rejected this launcher (client ID not approved by Mojang yet)"));
  Step step{"Minecraft wouldn't sign this account in — try again in a moment.", "minecraft login"};
  auto body = co_await success_body(std::move(answer), step);
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto parsed = parse_mc_tokens(*body);
  if (!parsed.ok()) co_return lib::fail(decode_failure(parsed.error()));
  co_return std::move(parsed).value();
}

lib::Task<lib::Result<McProfile>> fetch_profile(std::shared_ptr<http::Client> client, std::string mc_access_token) {
  http::Request q = http::request(client, "GET", std::string(MINECRAFT_PROFILE_URL));
  std::string bearer = fmt::format("Bearer {}", mc_access_token);
  http::request_header(q, std::move(bearer));
  auto sent = co_await http::send(std::move(q));
  if (!sent.ok()) co_return lib::fail(std::move(sent).error());
  http::Response answer = std::move(sent).value();
  // The sign-in worked but the account has no Minecraft profile, so the caller gets a distinct
  // error instead of the retry sentence.
  if (answer.status() == 404) co_return lib::fail(lib::CommandError::no_profile());
  Step step{"Couldn't load the Minecraft profile — try again in a moment.", "minecraft profile"};
  auto body = co_await success_body(std::move(answer), step);
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto parsed = parse_profile(*body);
  if (!parsed.ok()) co_return lib::fail(decode_failure(parsed.error()));
  co_return std::move(parsed).value();
}

}  // namespace auth::xbox
