/*
 * Turns the text of HTTP/1.x heads into Request and ResponseHead values and answers questions
 * about them. Both parsers go through parse_headers, which splits off the first line and stores
 * field names in lower case; the lookups depend on that, since they lower only the name asked for.
 * Requests are parsed strictly and responses leniently. Parsed values own copies of their text, so
 * the input buffer may change afterwards.
 */
#include "http_server/message.hpp"

#include <cctype>
#include <charconv>

#include "util/text.hpp"
#include "util/url.hpp"

namespace http_server {

namespace {

// A token character of RFC 9110 (method and field names).
bool tchar(unsigned char c) {
  if (std::isalnum(c)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// The 0x80 test keeps the answer independent of the locale, in which isalnum may accept higher
// bytes.
bool token(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c >= 0x80 || !tchar(c)) return false;
  return true;
}

// A field value: visible bytes, spaces and tabs (obs-text included); no CR, LF, NUL or other
// control byte, which a peer could use to make two readers see two different heads.
bool field_value(std::string_view s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  return true;
}

// Splits the head into lines; fills headers from every line after the first. A request head is
// read strictly: a field name is a token directly followed by its colon, a value holds no
// control byte, and a folded line (one starting with white space) is refused.
bool parse_headers(std::string_view head, std::string_view& first,
                   std::vector<std::pair<std::string, std::string>>& out, bool strict) {
  std::size_t pos = head.find("\r\n");
  if (pos == std::string_view::npos) return false;
  first = head.substr(0, pos);
  head.remove_prefix(pos + 2);
  while (!head.empty()) {
    // A last line without CRLF is still taken: substr with npos runs to the end, and the whole
    // rest is then removed.
    pos = head.find("\r\n");
    std::string_view line = head.substr(0, pos);
    head.remove_prefix(pos == std::string_view::npos ? head.size() : pos + 2);
    if (line.empty()) break;
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view name = line.substr(0, colon), value = util::trim_ascii(line.substr(colon + 1));
    // The name is tested before it is trimmed, so "Host : x" is refused in strict mode because of
    // the space before the colon.
    if (strict && (!token(name) || !field_value(value))) return false;
    out.emplace_back(util::ascii_lower(util::trim_ascii(name)), std::string(value));
  }
  return true;
}

// Returns a copy of the first match; later fields of the same name are not seen here.
std::optional<std::string> find(const std::vector<std::pair<std::string, std::string>>& hs, std::string_view name) {
  std::string n = util::ascii_lower(name);
  for (const auto& [k, v] : hs)
    if (k == n) return v;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Request::header(std::string_view name) const { return find(headers, name); }
std::optional<std::string> ResponseHead::header(std::string_view name) const { return find(headers, name); }

// Gives nothing both for a missing field and for one that is not wholly a number, such as "12abc",
// where from_chars stops at the "a". Of repeated fields it reads the first, while declared_length
// refuses them.
std::optional<std::size_t> Request::content_length() const {
  auto v = header("content-length");
  if (!v) return std::nullopt;
  std::size_t n = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
  if (ec != std::errc() || p != v->data() + v->size()) return std::nullopt;
  return n;
}

std::optional<std::size_t> Request::declared_length() const {
  std::optional<std::string> value;
  for (const auto& [k, v] : headers) {
    if (k != "content-length") continue;
    // A repeat is refused even when both values are equal.
    if (value) return std::nullopt;
    value = v;
  }
  if (!value) return 0;
  // Nineteen digits reach at most 9999999999999999999, which is below 2^64, so a 64-bit size_t
  // holds every value that passes.
  if (value->empty() || value->size() > 19) return std::nullopt;
  for (char c : *value)
    if (c < '0' || c > '9') return std::nullopt;
  std::size_t n = 0;
  auto [p, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
  if (ec != std::errc() || p != value->data() + value->size()) return std::nullopt;
  return n;
}

// HTTP/1.1 stays open unless the field says close; HTTP/1.0 closes unless it says keep-alive.
bool Request::wants_close() const {
  auto c = header("connection");
  if (c && util::ascii_lower(*c) == "close") return true;
  return version == "HTTP/1.0" && !(c && util::ascii_lower(*c) == "keep-alive");
}

std::string Request::path() const { return target.substr(0, target.find('?')); }

// The first match wins, and names are compared after decoding. For "/a?x=1&y", "x" gives "1", "y"
// gives an empty string and "z" gives nothing.
std::optional<std::string> Request::query_param(std::string_view name) const {
  auto q = target.find('?');
  if (q == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(target).substr(q + 1);
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    rest.remove_prefix(amp == std::string_view::npos ? rest.size() : amp + 1);
    auto eq = pair.find('=');
    if (util::percent_decode(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? std::string() : util::percent_decode(pair.substr(eq + 1));
  }
  return std::nullopt;
}

std::optional<Request> parse_request_head(std::string_view head) {
  Request r;
  std::string_view first;
  if (!parse_headers(head, first, r.headers, true)) return std::nullopt;
  // Splitting at the first and the last space leaves any space between them in the target: "GET /a
  // b HTTP/1.1" yields "/a b", which the byte check below refuses. "GET /a" has a single space, so
  // s1 equals s2 and it fails here.
  auto s1 = first.find(' ');
  auto s2 = first.rfind(' ');
  if (s1 == std::string_view::npos || s2 == s1) return std::nullopt;
  r.method = std::string(first.substr(0, s1));
  r.target = std::string(first.substr(s1 + 1, s2 - s1 - 1));
  r.version = std::string(first.substr(s2 + 1));
  if (!token(r.method) || r.target.empty() || r.target[0] != '/' || (r.version != "HTTP/1.1" && r.version != "HTTP/1.0"))
    return std::nullopt;
  for (unsigned char c : r.target)
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  return r;
}

std::optional<ResponseHead> parse_response_head(std::string_view head) {
  ResponseHead r;
  std::string_view first;
  if (!parse_headers(head, first, r.headers, false)) return std::nullopt;
  // "HTTP/1.1 200" is 12 characters with the status at offsets 9 to 11, so this length check keeps
  // the read below inside the line.
  if (first.rfind("HTTP/1.", 0) != 0 || first.size() < 12) return std::nullopt;
  auto [p, ec] = std::from_chars(first.data() + 9, first.data() + 12, r.status);
  if (ec != std::errc()) return std::nullopt;
  return r;
}

}  // namespace http_server
