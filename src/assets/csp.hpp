// The content security policy under which the web UI runs, sent with every page it is served.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// Hosts the page may load images and media from (besides its own origin).
inline constexpr std::string_view modrinth_cdn_host = "cdn.modrinth.com";
inline constexpr std::string_view service_api_host = "api.ostrel.dev";
inline constexpr std::string_view former_service_api_host = "api.brunde.dev";

// The policy line with `script_sources` added to script-src after 'self'. `bridge_origin`, when
// not empty, is the plain-http command-bridge origin named in connect-src.
std::string content_security_policy(const std::vector<std::string>& script_sources, std::string_view bridge_origin);

}  // namespace assets
