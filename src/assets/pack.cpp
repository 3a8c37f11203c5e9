/*
 * Compresses file contents and works out the script sources that a page's policy has to name. The
 * inline script search is a small hand-written scan, not an HTML parser: it finds each opening
 * tag, steps over its attributes with quotes respected, and takes the text up to the closing tag.
 * Those pieces are then meant for script_hash_source, which must get them byte for byte, since a
 * browser hashes the exact script text.
 */
#include "assets/pack.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace assets {

std::string brotli_compress(std::string_view content) {
  std::string out(BrotliEncoderMaxCompressedSize(content.size()), '\0');
  if (out.empty()) out.resize(16);  // the encoder still writes a header for an empty input
  // Goes in as the buffer's capacity and comes back as the number of bytes written, to which the
  // string is then cut.
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                             reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Position of `needle` in `hay` from `from`, ignoring ASCII case; npos when absent.
std::size_t find_nocase(std::string_view hay, std::string_view needle, std::size_t from) {
  if (needle.size() > hay.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    bool same = true;
    // Only the searched text is lowered, so `needle` must be passed in lower case.
    for (std::size_t k = 0; k < needle.size() && same; ++k) same = lower(hay[i + k]) == needle[k];
    if (same) return i;
  }
  return std::string_view::npos;
}

// Whether an opening tag's attribute text names a src attribute.
bool has_src_attribute(std::string_view attrs) {
  // Walks the attributes one by one, reading a name and then stepping over its value. Names are
  // compared whole, so data-src does not count, and a value such as alt="src" is never taken for a
  // name.
  std::size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && (std::isspace(static_cast<unsigned char>(attrs[i])) || attrs[i] == '/')) ++i;
    std::size_t name_start = i;
    while (i < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[i])) && attrs[i] != '=' &&
           attrs[i] != '/')
      ++i;
    std::string name;
    for (std::size_t k = name_start; k < i; ++k) name.push_back(lower(attrs[k]));
    if (name == "src") return true;
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    if (i < attrs.size() && attrs[i] == '=') {
      ++i;
      while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
      if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
        char q = attrs[i++];
        while (i < attrs.size() && attrs[i] != q) ++i;
        if (i < attrs.size()) ++i;
      } else {
        while (i < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
      }
    }
    if (i == name_start) ++i;
  }
  return false;
}

// End of an opening tag that starts at `from` (the index after its '>'), skipping quoted values.
std::size_t tag_end(std::string_view html, std::size_t from) {
  // Holds the open quote character, or 0 outside quotes. In <script title="a>b"> the first ">" is
  // therefore passed over and the second ends the tag.
  char quote = 0;
  for (std::size_t i = from; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while ((pos = find_nocase(html, "<script", pos)) != std::string_view::npos) {
    // 7 is the length of "<script".
    std::size_t after_name = pos + 7;
    // "<scripts>" or "<script-x>" are other elements.
    if (after_name < html.size() && !std::isspace(static_cast<unsigned char>(html[after_name])) &&
        html[after_name] != '>' && html[after_name] != '/') {
      pos = after_name;
      continue;
    }
    std::size_t body = tag_end(html, after_name);
    if (body == std::string_view::npos) break;
    // For "<script defer>x</script>" after_name is 7 and body is 14, so the attributes are the 6
    // characters " defer", without the ">". The script is "x" at 14, and the search goes on at 15
    // + 8 = 23.
    std::string_view attrs = html.substr(after_name, body - 1 - after_name);
    std::size_t close = find_nocase(html, "</script", body);
    if (close == std::string_view::npos) break;
    // The pieces are views into `html`, so the caller must keep that text alive while using them.
    if (!has_src_attribute(attrs)) out.push_back(html.substr(body, close - body));
    pos = close + 8;
  }
  return out;
}

std::string script_hash_source(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  // A 32-byte digest gives 4 × 11 = 44 characters; the extra byte is for the terminating NUL that
  // EVP_EncodeBlock writes, and the resize below removes it.
  std::string b64(4 * ((length + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), digest, static_cast<int>(length));
  b64.resize(static_cast<std::size_t>(n));
  return "'sha256-" + b64 + "'";
}

bool is_script_path(std::string_view path) {
  // ".mjs" needs its own test, because "a.mjs" does not end in ".js".
  auto ends = [&](std::string_view s) { return path.size() >= s.size() && path.substr(path.size() - s.size()) == s; };
  return ends(".js") || ends(".mjs");
}

}  // namespace assets
