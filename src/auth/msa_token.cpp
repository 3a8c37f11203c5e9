// The Microsoft token endpoint: one POST per exchange, its success and error answers.
#include <fmt/format.h>

#include "auth/auth.hpp"
#include "auth/decode.hpp"
#include "http/client.hpp"
#include "util/record.hpp"

namespace auth::msa {

namespace {

using util::record::field;
using util::record::required;

constexpr std::string_view kSentence = "Microsoft wouldn't finish the sign-in — try again.";

}  // namespace

// The pointer parameter is never read; its type tells this overload from the one for TokenError. A
// success answer lacking either token fails to parse, while a missing expires_in leaves the field
// at 0.
constexpr auto record_table(const MsaTokens*) {
  return util::record::table<MsaTokens>("MsaTokens",  //
                                        field("access_token", &MsaTokens::access_token, required),
                                        field("refresh_token", &MsaTokens::refresh_token, required),
                                        field("expires_in", &MsaTokens::expires_in));
}

// Neither field is required, so an error answer with just one of them still parses.
constexpr auto record_table(const TokenError*) {
  return util::record::table<TokenError>("TokenError",  //
                                         field("error", &TokenError::error),
                                         field("error_description", &TokenError::error_description));
}

lib::Result<MsaTokens> parse_tokens(std::string_view body) { return util::record::parse<MsaTokens>(body); }

lib::Result<TokenError> parse_token_error(std::string_view body) { return util::record::parse<TokenError>(body); }

std::string token_error_detail(const TokenError& e) {
  std::string_view d = e.error_description;
  auto lf = d.find('\n');
  if (lf != std::string_view::npos) {
    // Cuts at the first line feed and drops a carriage return before it, which keeps the log entry
    // on one line: "invalid_grant" with "Expired.\r\nTrace: 1" gives "invalid_grant — Expired."
    d = d.substr(0, lf);
    if (!d.empty() && d.back() == '\r') d.remove_suffix(1);
  }
  return fmt::format("{} — {}", e.error, d);
}

GrantPairs token_form(std::string_view client_id, const GrantPairs& grant) {
  GrantPairs form;
  form.emplace_back("client_id", std::string(client_id));
  form.emplace_back("scope", std::string(SCOPE));
  // Copies the pairs, so the caller's grant is left unchanged.
  for (const auto& p : grant) form.push_back(p);
  return form;
}

lib::Task<lib::Result<MsaTokens>> request_token(std::shared_ptr<http::Client> client, std::string client_id,
                                                GrantPairs grant) {
  std::string url = fmt::format("{}{}", AUTHORITY, TOKEN_PATH);
  http::Request q = http::request(client, "POST", std::move(url));
  GrantPairs form = token_form(client_id, grant);
  http::form_body(q, form);
  auto sent = co_await http::send(std::move(q));
  if (!sent.ok()) co_return lib::fail(std::move(sent).error());
  http::Response answer = std::move(sent).value();
  // Read before the answer is moved into response_bytes on the next line.
  int status = answer.status();
  auto body = co_await http::response_bytes(std::move(answer));

  if (status >= 200 && status <= 299) {
    // A body that could not be read counts as a failure only for a success status; otherwise the
    // status decides and the default texts below are used.
    if (!body.ok()) co_return lib::fail(std::move(body).error());
    auto tokens = parse_tokens(*body);
    // The parse error may quote part of a token, so it goes through decode_failure, which takes
    // quoted input out.
    if (!tokens.ok()) co_return lib::fail(decode_failure(tokens.error()));
    co_return std::move(tokens).value();
  }

  // Stands unless the body was read and parsed as a TokenError, so an HTML error page is logged as
  // "unknown — Token endpoint returned an error".
  TokenError e{"unknown", "Token endpoint returned an error"};
  if (body.ok()) {
    auto parsed = parse_token_error(*body);
    if (parsed.ok()) e = std::move(parsed).value();
  }
  std::string detail = token_error_detail(e);
  // The endpoint's own words go to the log through detail; the player sees the fixed sentence
  // whatever the status was.
  co_return lib::fail(user_error(kSentence, "msa token", detail));
}

}  // namespace auth::msa
