/*
 * Reads the scheme and host out of an address and uses them to refuse an answer whose final
 * address, after redirects, left HTTPS or the requested host.
 */
#include "http/origin_check.hpp"

#include <fmt/format.h>

#include "http/client.hpp"
#include "util/text.hpp"

namespace http {

bool is_https_url(std::string_view url) { return util::ascii_lower(url.substr(0, 8)) == "https://" && url.size() > 8; }

std::string url_host(std::string_view url) {
  auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  // A bracketed IPv6 host contains colons itself, so it is cut at ']' before the port split;
  // without a closing ']' the result is empty.
  if (!authority.empty() && authority.front() == '[') return util::ascii_lower(authority.substr(0, authority.find(']') + 1));
  return util::ascii_lower(authority.substr(0, authority.find(':')));
}

lib::Status require_same_origin(const http::Response& response, std::string_view requested_url) {
  const std::string& final_url = response.url();
  if (final_url.empty() || final_url == requested_url) return {};
  if (is_https_url(final_url) && url_host(final_url) == url_host(requested_url)) return {};
  return lib::fail(lib::CommandError::state(
      fmt::format("{} was redirected to {} — refusing the answer.", requested_url, final_url)));
}

}  // namespace http
