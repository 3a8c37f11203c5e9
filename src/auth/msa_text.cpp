// Small text routines of the Microsoft sign-in: random values, query decoding, the PKCE
// challenge, the authorize URL and the client id test.
#include <algorithm>

#include <fmt/format.h>

#include "auth/msa.hpp"
#include "settings/record.hpp"
#include "util/digest.hpp"
#include "util/text.hpp"
#include "util/url.hpp"

#ifndef OSTREL_MSA_CLIENT_ID
#define OSTREL_MSA_CLIENT_ID "00000000-0000-0000-0000-000000000000"
#endif

namespace auth::msa {

namespace {

// Takes an unsigned char so that bytes above 127 compare as large values and fall outside all
// three ranges.
bool is_hex_digit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string_view default_client_id() { return OSTREL_MSA_CLIENT_ID; }

// The text is longer than the byte count: 64 bytes give 86 characters and 24 bytes give 32.
std::string random_urlsafe(std::size_t bytes) { return util::base64url_encode_nopad(util::random_bytes(bytes)); }

std::string url_decode(std::string_view value) {
  std::string text(value);
  // Must come before the percent decoding, or an encoded plus would turn into a space too:
  // "a+b%2Bc" has to become "a b+c".
  std::replace(text.begin(), text.end(), '+', ' ');
  return util::lossy_utf8_maximal(util::percent_decode(text));
}

std::string code_challenge(std::string_view verifier) {
  // Hashes to the 32 raw bytes, not their hex text, which gives a challenge of 43 characters.
  return util::base64url_encode_nopad(util::sha256_raw(verifier));
}

std::string authorize_url(std::string_view client_id, std::string_view redirect_uri, std::string_view state,
                          std::string_view challenge) {
  // Only the redirect address and the scope are percent-encoded. client_id, state and challenge go
  // in as they are, so callers must pass URL-safe text, such as a GUID or base64url.
  return fmt::format(
      "{}{}?client_id={}&response_type=code&redirect_uri={}&response_mode=query&scope={}&state={}"
      "&code_challenge={}&code_challenge_method=S256&prompt=select_account",
      AUTHORITY, AUTHORIZE_PATH, client_id, util::percent_encode(redirect_uri), util::percent_encode(SCOPE), state, challenge);
}

bool is_guid(std::string_view v) {
  if (v.size() != 36) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    // The four dash places accept nothing but a dash, and the other 32 accept only hex digits of
    // either case.
    if (dash_place ? v[i] != '-' : !is_hex_digit(static_cast<unsigned char>(v[i]))) return false;
  }
  return true;
}

std::string client_id(const settings::Settings& settings) {
  if (settings.msa_client_id) {
    std::string_view trimmed = util::trim_unicode_space(*settings.msa_client_id);
    // A configured value that fails the test is passed over silently in favour of the default.
    if (is_guid(trimmed)) return std::string(trimmed);
  }
  return std::string(default_client_id());
}

}  // namespace auth::msa
