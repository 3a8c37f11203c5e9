/*
 * Pins the text handling of the Microsoft sign-in: decoding, random values, the authorize URL, the
 * client id and the token answers. These tests pass literal input to one function and compare the
 * result, so they need no server. The last test is different: it binds a real listener and
 * inspects the descriptors of its own process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

#include <asio/io_context.hpp>

#include "auth/msa.hpp"
#include "auth/redirect.hpp"
#include "settings/record.hpp"

namespace {

using namespace auth::msa;

TEST(MsaText, UrlDecodeTable) {
  // A broken escape loses nothing: in "%+1" the percent sign stays and decoding resumes right
  // after it, so the plus still becomes a space. Decoded bytes that are not UTF-8 turn into
  // U+FFFD, as "%ff" shows.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a+b%2Bc", "a b+c"},
      {"%zz", "%zz"},
      {"%4", "%4"},
      {"abc%", "abc%"},
      {"%+1", "% 1"},
      {"%41%62", "Ab"},
      {"%e2%82%ac", "\xE2\x82\xAC"},
      {"%ff", "\xEF\xBF\xBD"},
      {"M.C5_BL2.2.U.x%21y%24", "M.C5_BL2.2.U.x!y$"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(url_decode(c.in), c.out) << c.in;
}

TEST(MsaText, RandomValuesAndTheChallenge) {
  // Unpadded base64 carries six bits a character: 64 bytes are 512 bits and need 86 characters, 24
  // bytes are 192 bits and need exactly 32.
  EXPECT_EQ(random_urlsafe(64).size(), 86u);
  EXPECT_EQ(random_urlsafe(24).size(), 32u);
  EXPECT_NE(random_urlsafe(24), random_urlsafe(24));
  for (char c : random_urlsafe(64)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
  // The example pair of the PKCE standard.
  EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(MsaText, AuthorizeUrlParametersInOrder) {
  std::string url = authorize_url("11111111-2222-3333-4444-555555555555", "http://localhost:5050", "STATE", "CHAL");
  EXPECT_EQ(url,
            "https://login.microsoftonline.com/consumers/oauth2/v2.0/authorize?"
            "client_id=11111111-2222-3333-4444-555555555555&response_type=code"
            "&redirect_uri=http%3A%2F%2Flocalhost%3A5050&response_mode=query"
            "&scope=XboxLive.signin%20offline_access&state=STATE&code_challenge=CHAL"
            "&code_challenge_method=S256&prompt=select_account");
}

TEST(MsaClientId, ConfiguredValueOrDefault) {
  const std::string def(default_client_id());
  ASSERT_EQ(def.size(), 36u);
  // Whitespace around the value is trimmed, Unicode spaces included, and letter case is kept. The
  // rest must be hex digits grouped 8-4-4-4-12: the value grouped 7-5-4-4-12 also has 36
  // characters and still falls back to the default. One literal is split so that its last hex
  // escape does not swallow the digits after it.
  struct Case {
    std::optional<std::string> setting;
    std::string expected;
  } cases[] = {
      {std::nullopt, def},
      {"  0a1b2c3d-4e5f-6789-abcd-ef0123456789\n", "0a1b2c3d-4e5f-6789-abcd-ef0123456789"},
      {"\xE3\x80\x80" "0A1B2C3D-4E5F-6789-ABCD-EF0123456789\xC2\xA0", "0A1B2C3D-4E5F-6789-ABCD-EF0123456789"},
      {"{0a1b2c3d-4e5f-6789-abcd-ef0123456789}", def},
      {"0a1b2c3d4e5f6789abcdef0123456789", def},
      {"0a1b2c3-d4e5f-6789-abcd-ef0123456789", def},
      {"0a1b2c3d-4e5f-6789-abcd-ef012345678g", def},
      {"", def},
      {"0a1b2c3d-4e5f-6789-abcd-ef01234567\xC3\xA9", def},
  };
  for (const auto& c : cases) {
    settings::Settings s;
    s.msa_client_id = c.setting;
    EXPECT_EQ(client_id(s), c.expected) << c.setting.value_or("(absent)");
  }
}

TEST(MsaToken, ReadsTheAnswers) {
  auto ok = parse_tokens(R"({"token_type":"bearer","access_token":"at","refresh_token":"rt","expires_in":3600})");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->access_token, "at");
  EXPECT_EQ(ok->refresh_token, "rt");
  EXPECT_EQ(ok->expires_in, 3600u);
  auto no_expiry = parse_tokens(R"({"access_token":"at","refresh_token":"rt"})");
  ASSERT_TRUE(no_expiry.ok());
  EXPECT_EQ(no_expiry->expires_in, 0u);
  // A missing expiry reads as 0, but a missing refresh token, trailing text, a negative expiry, a
  // repeated key or a non-object fails the whole answer.
  for (const char* bad : {R"({"access_token":"at"})", R"({"access_token":"at","refresh_token":"rt"} x)",
                          R"({"access_token":"at","refresh_token":"rt","expires_in":-5})",
                          R"({"access_token":"at","access_token":"at","refresh_token":"rt"})", "[]"})
    EXPECT_FALSE(parse_tokens(bad).ok()) << bad;

  auto e = parse_token_error(R"({"error":"invalid_grant","error_description":"AADSTS70000: gone.\r\nTrace ID: 1"})");
  ASSERT_TRUE(e.ok());
  // The detail stops at the first line break, so the trace line is left out. With both members
  // absent only the separator remains.
  EXPECT_EQ(token_error_detail(*e), "invalid_grant — AADSTS70000: gone.");
  auto empty = parse_token_error("{}");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(token_error_detail(*empty), " — ");
  EXPECT_FALSE(parse_token_error("<html>").ok());
  EXPECT_FALSE(parse_token_error(R"({"error":"a","error":"b"})").ok());
}

TEST(MsaToken, FormOrder) {
  // The caller passes just the last two pairs; client_id and scope are put in front of them.
  auto form = token_form("cid", {{"grant_type", "refresh_token"}, {"refresh_token", "rt"}});
  std::vector<std::string> keys;
  for (const auto& [k, v] : form) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "scope", "grant_type", "refresh_token"}));
  EXPECT_EQ(form[1].second, "XboxLive.signin offline_access");
}

}  // namespace

// The sign-in listeners are close-on-exec: the browser the opener starts never holds them.
TEST(Redirect, ListenersAreCloseOnExec) {
  asio::io_context io;
  auto listener = auth::msa::RedirectListener::bind(io.get_executor());
  ASSERT_TRUE(listener.ok());
  int found = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(e.path().filename().c_str());
    sockaddr_storage local{};
    socklen_t len = sizeof local;
    // Descriptors that are not sockets fail here and are skipped; the listener's own are then
    // picked out by port.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) continue;
    std::uint16_t port = local.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port)
                         : local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port)
                                                       : 0;
    if (port != (*listener)->port()) continue;
    ++found;
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
  }
  // Without this count the test would also pass if the scan found no listener at all. IPv6 adds a
  // second socket on the same port.
  EXPECT_EQ(found, (*listener)->has_ipv6() ? 2 : 1);
}
