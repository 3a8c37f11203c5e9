/*
 * Turns a request path into a table key and answers with the first candidate file that the
 * provider can deliver. The path is cleaned in two steps: request_name cuts, decodes and repairs
 * it, then lookup_key resolves its segments. Pages also get a policy built from their own script
 * hashes, so the policy always belongs to the file that answered, not to the path requested.
 */
#include "assets/serve.hpp"

#include <array>
#include <vector>

#include "assets/csp.hpp"
#include "util/url.hpp"

namespace assets {

namespace {

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string valid_utf8(std::string_view in) {
  static constexpr std::string_view replacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    auto b = static_cast<unsigned char>(in[i]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no case and leave len at 0, which marks them
    // invalid. The others give the sequence length and the top bits of the code point.
    if (b < 0x80) len = 1, cp = b;
    else if (b >= 0xC2 && b <= 0xDF) len = 2, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, cp = b & 0x07;
    bool ok = len > 0 && i + len <= in.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses code points written in more bytes than they need, and the surrogate range, which
    // UTF-8 does not allow.
    if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out += replacement;
      // Skip the lead byte and any continuation bytes that belonged to it.
      ++i;
      while (i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80 && len > 1) ++i, --len;
      continue;
    }
    out.append(in.substr(i, len));
    i += len;
  }
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string request_name(std::string_view request_path) {
  std::string_view path = request_path;
  // The cut comes before decoding, so an encoded "%3F" stays part of the name: "/a%3Fb?x=1"
  // becomes "a?b".
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = valid_utf8(util::percent_decode(path));
  // "/" lands here, because its only character was removed as the trailing slash.
  if (decoded.empty()) return "index.html";
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

std::string lookup_key(std::string_view name) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  // Runs one step past the end so that the last segment is closed like the others.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      std::string_view seg = name.substr(start, i - start);
      // A ".." with nothing left to remove is ignored, so a key cannot climb above the root:
      // "../a/./b//../c" becomes "/a/c".
      if (seg == "..") {
        if (!segments.empty()) segments.pop_back();
      } else if (!seg.empty() && seg != ".") {
        segments.push_back(seg);
      }
      start = i + 1;
    }
  }
  std::string key;
  for (auto seg : segments) {
    key += '/';
    key += seg;
  }
  return key.empty() ? "/" : key;
}

std::string content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> types{{
      {".html", "text/html"},
      {".css", "text/css"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
  }};
  for (const auto& [ext, type] : types)
    if (ends_with(path, ext)) return std::string(type);
  return "application/octet-stream";
}

Response serve(const Provider& provider, std::string_view request_path, std::string_view bridge_origin) {
  std::string name = request_name(request_path);
  std::string key = lookup_key(name);
  // For "/docs" the order is "/docs", "/docs.html", "/docs/index.html", then "/index.html". For
  // the bare "/" the key is left out of the third, which would otherwise start with two slashes.
  const std::string candidates[] = {key, key + ".html", (key == "/" ? "" : key) + "/index.html", "/index.html"};
  Response r;
  for (const auto& candidate : candidates) {
    std::optional<std::string> body = provider.get(candidate);
    // A file that is in the table but does not decompress is passed over in the same way as a
    // missing one.
    if (!body) continue;
    r.body = std::move(*body);
    r.key = candidate;
    r.content_type = content_type_for(candidate);
    if (ends_with(candidate, ".html"))
      r.csp = content_security_policy(provider.script_hashes(candidate), bridge_origin);
    return r;
  }
  // Reached only when "/index.html" cannot be delivered either; an unknown path normally gets that
  // page with status 200.
  r.status = 500;
  r.content_type = "text/plain";
  r.body = "asset not found: " + name;
  return r;
}

}  // namespace assets
