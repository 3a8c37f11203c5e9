/*
 * Joins a fixed list of directives into one policy line. Only script-src and connect-src depend on
 * the arguments; the rest is the same for each page.
 */
#include "assets/csp.hpp"

namespace assets {

std::string content_security_policy(const std::vector<std::string>& script_sources, std::string_view bridge_origin) {
  auto https = [](std::string_view host) { return "https://" + std::string(host); };
  std::string script_src = "script-src 'self'";
  for (const auto& s : script_sources) script_src += " " + s;
  std::string connect_src = "connect-src 'self' ipc:";
  // The separating space is added with the origin, so an empty origin leaves exactly "connect-src
  // 'self' ipc:".
  if (!bridge_origin.empty()) connect_src += " " + std::string(bridge_origin);
  const std::string directives[] = {
      "default-src 'self'",
      "img-src 'self' " + https(modrinth_cdn_host) + " " + https(service_api_host) + " " +
          https(former_service_api_host) + " data: blob:",
      "media-src 'self' " + https(service_api_host) + " " + https(former_service_api_host),
      "style-src 'self' 'unsafe-inline'",
      script_src,
      connect_src,
      "worker-src 'self'",
      "object-src 'none'",
      "base-uri 'self'",
      "form-action 'none'",
      "frame-src 'none'",
      "frame-ancestors 'none'",
  };
  std::string out;
  for (const auto& d : directives) {
    // The separator goes before each directive except the first, so the line has no trailing "; ".
    if (!out.empty()) out += "; ";
    out += d;
  }
  return out;
}

}  // namespace assets
