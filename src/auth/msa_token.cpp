// The Microsoft token endpoint: one POST per exchange, its success and error answers.
#include <fmt/format.h>

#include "auth/auth.hpp"
#include "auth/decode.hpp"
#include "http/client.hpp"

namespace auth::msa {

namespace {

using util::json::Field;
using util::json::Value;
namespace json = util::json;

constexpr std::string_view kSentence = "Microsoft wouldn't finish the sign-in — try again.";

}  // namespace

lib::Result<MsaTokens> parse_tokens(std::string_view body) {
  OSTREL_TRY(json::Document doc, json::Document::parse(body));
  MsaTokens t;
  bool has_access = false, has_refresh = false;
  OSTREL_CHECK(json::read_record(doc.root(), "MsaTokens", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "access_token") {
      OSTREL_CHECK(json::read(f, t.access_token));
      has_access = true;
    } else if (key == "refresh_token") {
      OSTREL_CHECK(json::read(f, t.refresh_token));
      has_refresh = true;
    } else if (key == "expires_in") {
      OSTREL_CHECK(json::read(f, t.expires_in));
    } else {
      return Field::unknown;
    }
    return Field::known;
  }));
  if (!has_access) return lib::fail(json::missing_field("access_token"));
  if (!has_refresh) return lib::fail(json::missing_field("refresh_token"));
  return t;
}

lib::Result<TokenError> parse_token_error(std::string_view body) {
  OSTREL_TRY(json::Document doc, json::Document::parse(body));
  TokenError e;
  OSTREL_CHECK(json::read_record(doc.root(), "TokenError", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "error") {
      OSTREL_CHECK(json::read(f, e.error));
    } else if (key == "error_description") {
      OSTREL_CHECK(json::read(f, e.error_description));
    } else {
      return Field::unknown;
    }
    return Field::known;
  }));
  return e;
}

std::string token_error_detail(const TokenError& e) {
  std::string_view d = e.error_description;
  auto lf = d.find('\n');
  if (lf != std::string_view::npos) {
    d = d.substr(0, lf);
    if (!d.empty() && d.back() == '\r') d.remove_suffix(1);
  }
  return fmt::format("{} — {}", e.error, d);
}

GrantPairs token_form(std::string_view client_id, const GrantPairs& grant) {
  GrantPairs form;
  form.emplace_back("client_id", std::string(client_id));
  form.emplace_back("scope", std::string(SCOPE));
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
  int status = answer.status();
  auto body = co_await http::response_bytes(std::move(answer));

  if (status >= 200 && status <= 299) {
    if (!body.ok()) co_return lib::fail(std::move(body).error());
    auto tokens = parse_tokens(*body);
    if (!tokens.ok()) co_return lib::fail(decode_failure(tokens.error()));
    co_return std::move(tokens).value();
  }

  TokenError e{"unknown", "Token endpoint returned an error"};
  if (body.ok()) {
    auto parsed = parse_token_error(*body);
    if (parsed.ok()) e = std::move(parsed).value();
  }
  std::string detail = token_error_detail(e);
  co_return lib::fail(user_error(kSentence, "msa token", detail));
}

}  // namespace auth::msa
