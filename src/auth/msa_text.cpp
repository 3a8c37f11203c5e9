// Small text routines of the Microsoft sign-in: random values, URL encoding and decoding, the
// PKCE challenge, the authorize URL and the client id test.
#include <fmt/format.h>

#include "auth/msa.hpp"
#include "settings/record.hpp"
#include "util/digest.hpp"

#ifndef OSTREL_MSA_CLIENT_ID
#define OSTREL_MSA_CLIENT_ID "00000000-0000-0000-0000-000000000000"
#endif

namespace auth::msa {

namespace {

bool is_hex_digit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Length in bytes of a valid UTF-8 sequence at s[i], or 0.
std::size_t valid_sequence(std::string_view s, std::size_t i, std::size_t& consumed) {
  auto at = [&](std::size_t k) -> int { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : -1; };
  int b = at(0);
  std::size_t need;
  int lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) need = 1;
  else if (b == 0xE0) need = 2, lo = 0xA0;
  else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) need = 2;
  else if (b == 0xED) need = 2, hi = 0x9F;
  else if (b == 0xF0) need = 3, lo = 0x90;
  else if (b >= 0xF1 && b <= 0xF3) need = 3;
  else if (b == 0xF4) need = 3, hi = 0x8F;
  else {
    consumed = 1;
    return 0;
  }
  consumed = 1;
  for (std::size_t k = 1; k <= need; ++k) {
    int c = at(k);
    int l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (c < l || c > h) return 0;  // the maximal valid prefix becomes one replacement
    consumed = k + 1;
  }
  return need + 1;
}

// Decodes one code point at s[i] (valid UTF-8 assumed by the caller's check); its length.
std::size_t code_point_at(std::string_view s, std::size_t i, char32_t& cp) {
  std::size_t consumed = 0;
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  std::size_t n = valid_sequence(s, i, consumed);
  if (n == 0) {
    cp = 0xFFFD;
    return consumed;
  }
  cp = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return n;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Removes Unicode white space from both ends.
std::string_view trim_white_space(std::string_view s) {
  std::size_t start = 0;
  while (start < s.size()) {
    char32_t cp;
    std::size_t n = code_point_at(s, start, cp);
    if (!is_white_space(cp)) break;
    start += n;
  }
  // From the end: walk the code points once and remember where trailing space begins.
  std::size_t end = start, i = start;
  while (i < s.size()) {
    char32_t cp;
    std::size_t n = code_point_at(s, i, cp);
    i += n;
    if (!is_white_space(cp)) end = i;
  }
  return s.substr(start, end - start);
}

}  // namespace

std::string_view default_client_id() { return OSTREL_MSA_CLIENT_ID; }

std::string utf8_lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t consumed = 0;
    std::size_t n = valid_sequence(s, i, consumed);
    if (n) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out.append("\xEF\xBF\xBD");
      i += consumed;
    }
  }
  return out;
}

std::vector<std::string_view> split_white_space(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0, start = std::string_view::npos;
  while (i < s.size()) {
    char32_t cp;
    std::size_t n = code_point_at(s, i, cp);
    if (is_white_space(cp)) {
      if (start != std::string_view::npos) words.push_back(s.substr(start, i - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = i;
    }
    i += n;
  }
  if (start != std::string_view::npos) words.push_back(s.substr(start));
  return words;
}

std::string random_urlsafe(std::size_t bytes) { return util::base64url_encode_nopad(util::random_bytes(bytes)); }

std::string url_encode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~')
      out.push_back(static_cast<char>(c));
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string url_decode(std::string_view value) {
  std::string bytes;
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    if (c == '+') {
      bytes.push_back(' ');
    } else if (c == '%' && i + 2 < value.size() && is_hex_digit(value[i + 1]) && is_hex_digit(value[i + 2])) {
      bytes.push_back(static_cast<char>(hex_value(value[i + 1]) * 16 + hex_value(value[i + 2])));
      i += 2;
    } else {
      bytes.push_back(static_cast<char>(c));
    }
  }
  return utf8_lossy(bytes);
}

std::string code_challenge(std::string_view verifier) {
  return util::base64url_encode_nopad(util::sha256_raw(verifier));
}

std::string authorize_url(std::string_view client_id, std::string_view redirect_uri, std::string_view state,
                          std::string_view challenge) {
  return fmt::format(
      "{}{}?client_id={}&response_type=code&redirect_uri={}&response_mode=query&scope={}&state={}"
      "&code_challenge={}&code_challenge_method=S256&prompt=select_account",
      AUTHORITY, AUTHORIZE_PATH, client_id, url_encode(redirect_uri), url_encode(SCOPE), state, challenge);
}

bool is_guid(std::string_view v) {
  if (v.size() != 36) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash_place ? v[i] != '-' : !is_hex_digit(static_cast<unsigned char>(v[i]))) return false;
  }
  return true;
}

std::string client_id(const settings::Settings& settings) {
  if (settings.msa_client_id) {
    std::string_view trimmed = trim_white_space(*settings.msa_client_id);
    if (is_guid(trimmed)) return std::string(trimmed);
  }
  return std::string(default_client_id());
}

}  // namespace auth::msa
