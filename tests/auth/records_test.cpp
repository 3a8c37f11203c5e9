// The Xbox and Minecraft answer records, the request bodies, and the redirect's request line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "auth/decode.hpp"
#include "auth/redirect.hpp"
#include "auth/xbox.hpp"

namespace {

using namespace auth;

TEST(XboxRecords, TokenAnswer) {
  // The uhs values are collected from the xui entries in their order. An empty list is accepted
  // and gives no values, so a caller has to check before taking the first.
  auto r = xbox::parse_xbox_token(
      R"({"IssueInstant":"x","Token":"T","DisplayClaims":{"xui":[{"uhs":"first"},{"uhs":"second"}]}})");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->token, "T");
  EXPECT_EQ(r->uhs, (std::vector<std::string>{"first", "second"}));
  auto empty = xbox::parse_xbox_token(R"({"Token":"T","DisplayClaims":{"xui":[]}})");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->uhs.empty());
  // Both members are required: a missing one, an entry without uhs, a number as the token or a
  // repeated key fails the answer.
  for (const char* bad : {R"({"Token":"T"})", R"({"DisplayClaims":{"xui":[]}})",
                          R"({"Token":"T","DisplayClaims":{"xui":[{}]}})", R"({"Token":5,"DisplayClaims":{"xui":[]}})",
                          R"({"Token":"T","Token":"U","DisplayClaims":{"xui":[]}})"})
    EXPECT_FALSE(xbox::parse_xbox_token(bad).ok()) << bad;
}

TEST(XboxRecords, XstsErrorMinecraftTokensProfile) {
  auto x = xbox::parse_xsts_error(R"({"Identity":"0","XErr":2148916233,"Message":"","Redirect":"https://x"})");
  ASSERT_TRUE(x.ok());
  // The code is above 2147483647, the largest signed 32-bit value, so it needs an unsigned or
  // wider type. The same digits in quotes are refused, as are an empty body and an HTML page.
  EXPECT_EQ(*x, 2148916233u);
  EXPECT_FALSE(xbox::parse_xsts_error("").ok());
  EXPECT_FALSE(xbox::parse_xsts_error("<html></html>").ok());
  EXPECT_FALSE(xbox::parse_xsts_error(R"({"XErr":"2148916233"})").ok());

  auto t = xbox::parse_mc_tokens(R"({"username":"u","access_token":"mc","token_type":"Bearer","expires_in":86400})");
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t->access_token, "mc");
  EXPECT_EQ(t->expires_in, 86400u);
  // The expiry is required here, unlike in the Microsoft token answer, where a missing one reads
  // as 0. It must be a whole number that is not negative.
  for (const char* bad : {R"({"access_token":"mc"})", R"({"access_token":"mc","expires_in":-1})",
                          R"({"access_token":"mc","expires_in":1.5})"})
    EXPECT_FALSE(xbox::parse_mc_tokens(bad).ok()) << bad;

  // Members other than id and name are accepted and dropped, and profile_json writes just these
  // two back.
  auto p = xbox::parse_profile(R"({"id":"abc","name":"Steve","skins":[{"id":"1"}],"capes":[]})");
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p, (McProfile{"abc", "Steve"}));
  EXPECT_EQ(profile_json(*p).dump(), R"({"id":"abc","name":"Steve"})");
}

TEST(XboxRecords, Bodies) {
  // The dumps are compared as whole strings, so a changed member, prefix or order fails. The
  // Microsoft token goes in behind "d=", and the login body joins its two arguments as "x=123;XS".
  EXPECT_EQ(xbox::xbl_body("AT").dump(),
            R"({"Properties":{"AuthMethod":"RPS","RpsTicket":"d=AT","SiteName":"user.auth.xboxlive.com"},)"
            R"("RelyingParty":"http://auth.xboxlive.com","TokenType":"JWT"})");
  EXPECT_EQ(xbox::xsts_body("XBL").dump(),
            R"({"Properties":{"SandboxId":"RETAIL","UserTokens":["XBL"]},)"
            R"("RelyingParty":"rp://api.minecraftservices.com/","TokenType":"JWT"})");
  EXPECT_EQ(xbox::login_body("123", "XS").dump(), R"({"identityToken":"XBL3.0 x=123;XS"})");
}

TEST(XboxRecords, StatusDetail) {
  EXPECT_EQ(xbox::status_detail(503), "HTTP 503 Service Unavailable");
  EXPECT_EQ(xbox::status_detail(401), "HTTP 401 Unauthorized");
  EXPECT_EQ(xbox::status_detail(403), "HTTP 403 Forbidden");
  // 599 has no registered reason phrase, so a placeholder takes its place.
  EXPECT_EQ(xbox::status_detail(599), "HTTP 599 <unknown status code>");
}

TEST(Decode, NoQuotedInputInTheError) {
  // Parser messages can quote the input, which may be a token. A closed quotation becomes an
  // ellipsis, in double or single quotes; an unclosed one drops the rest of the message without an
  // ellipsis.
  EXPECT_EQ(without_quoted_input("invalid type: string \"eyJ.secret\", expected u64"), "invalid type: string …, expected u64");
  EXPECT_EQ(without_quoted_input("syntax error; last read: '\"eyJ' at line 1"), "syntax error; last read: … at line 1");
  EXPECT_EQ(without_quoted_input("unterminated \"eyJ"), "unterminated ");
}

TEST(Redirect, ReadsTheRequestLine) {
  // A repeated name takes its last value, so state=1&state=2 gives "2". The names error and
  // error_description fill the same field, and the later one wins. A name without "=" gives an
  // empty value, not an absent one, and names are case-sensitive. The path is not checked, and
  // Unicode spaces also separate the parts of the line.
  struct Case {
    const char* head;
    std::optional<std::string> code, state, error;
  } cases[] = {
      {"GET /?code=a+b%2Bc&state=S HTTP/1.1\r\nHost: localhost\r\n\r\n", "a b+c", "S", std::nullopt},
      {"GET /favicon.ico HTTP/1.1\r\n\r\n", std::nullopt, std::nullopt, std::nullopt},
      {"GET /?state=1&state=2&code=x&code=y HTTP/1.1\r\n\r\n", "y", "2", std::nullopt},
      {"GET /?state&code=x HTTP/1.1\r\n\r\n", "x", "", std::nullopt},
      {"GET /?error=access_denied&error_description=The+user+said+no&state=S HTTP/1.1\n\n", std::nullopt, "S",
       "The user said no"},
      {"GET /?error_description=first&error=second HTTP/1.1\r\n\r\n", std::nullopt, std::nullopt, "second"},
      {"GET   /cb?code=x&state=S   HTTP/1.1", "x", "S", std::nullopt},
      {"GET\xE3\x80\x80/?code=x HTTP/1.1\r\n", "x", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"GET\r\n\r\n", std::nullopt, std::nullopt, std::nullopt},
      {"GET /?Code=x&STATE=y HTTP/1.1\r\n", std::nullopt, std::nullopt, std::nullopt},
      {"GET /?code=%ff HTTP/1.1\r\n", "\xEF\xBF\xBD", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto p = msa::parse_redirect(c.head);
    EXPECT_EQ(p.code, c.code) << c.head;
    EXPECT_EQ(p.state, c.state) << c.head;
    EXPECT_EQ(p.error, c.error) << c.head;
  }
}

TEST(Redirect, Judgement) {
  using msa::Verdict;
  // The state is compared before anything else, and an absent or empty one counts as a mismatch.
  // With the right state an error outranks a code, so {"code", "S", "access_denied"} is a
  // cancellation. A matching state with neither code nor error is ignored.
  struct Case {
    msa::RedirectParams p;
    Verdict v;
  } cases[] = {
      {{"code", "S", std::nullopt}, Verdict::code},
      {{"code", "T", std::nullopt}, Verdict::ignore},
      {{"code", std::nullopt, std::nullopt}, Verdict::ignore},
      {{std::nullopt, "S", std::nullopt}, Verdict::ignore},
      {{"code", "S", "access_denied"}, Verdict::cancelled},
      {{std::nullopt, "S", "access_denied"}, Verdict::cancelled},
      // An error from a request that does not carry this attempt's state cannot end it.
      {{std::nullopt, "T", "access_denied"}, Verdict::ignore},
      {{std::nullopt, std::nullopt, "access_denied"}, Verdict::ignore},
      {{"code", "", std::nullopt}, Verdict::ignore},
  };
  for (const auto& c : cases) EXPECT_EQ(msa::judge(c.p, "S"), c.v);
}

TEST(Redirect, PagesByOutcome) {
  std::string signed_in = msa::page_response(msa::Page::signed_in);
  // rfind from position 0 can match only at the start, so the response must begin with exactly
  // these headers. They give no length; closing the connection marks the end of the page.
  EXPECT_EQ(signed_in.rfind("HTTP/1.1 200 OK\r\ncontent-type: text/html; charset=utf-8\r\nconnection: close\r\n\r\n", 0), 0u);
  EXPECT_NE(signed_in.find(">Signed in<"), std::string::npos);
  EXPECT_NE(signed_in.find("<title>Ostrel</title>"), std::string::npos);
  EXPECT_NE(msa::page_response(msa::Page::cancelled).find(">Sign-in cancelled<"), std::string::npos);
  EXPECT_NE(msa::page_response(msa::Page::not_this_sign_in).find(">Not part of this sign-in<"), std::string::npos);
  EXPECT_EQ(msa::page_response(msa::Page::cancelled).find("Signed in"), std::string::npos);
}

}  // namespace
