// Documents fetched from a fixed, trusted service must come from it: a redirect that leaves
// HTTPS or the service's host is refused, so the host in the address is the one that answered.
#pragma once
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace http {
class Response;
}

namespace http {

// The lower-cased host of an absolute "scheme://host[:port]/..." address; empty without one.
std::string url_host(std::string_view url);
bool is_https_url(std::string_view url);

// Success when the response's final address (after redirects) is HTTPS on the host of
// `requested_url`; else kind state naming both addresses.
lib::Status require_same_origin(const http::Response& response, std::string_view requested_url);

}  // namespace http
