// Answering the page's requests on its own origin from the embedded files.
#pragma once
#include <string>
#include <string_view>

#include "assets/provider.hpp"

namespace assets {

struct Response {
  int status = 200;
  std::string body;
  std::string content_type;
  std::string csp;  // the Content-Security-Policy header's value; empty for files that are not pages
  std::string key;  // the table path that answered; empty when none did
};

// Answers a request for `request_path` (its query and fragment are ignored). A path that names no
// file is answered with "/index.html", so deep links of the client-side router work. `bridge_origin`
// is the plain-http command-bridge origin for connect-src, empty in the window.
Response serve(const Provider& provider, std::string_view request_path, std::string_view bridge_origin = {});

// The request's file name: the path without one trailing "/", percent-decoded (invalid UTF-8
// becomes U+FFFD), "index.html" when empty, else without its leading "/".
std::string request_name(std::string_view request_path);

// The table key for a file name: a leading "/" and single "/" separators ("." and ".." segments
// resolved inside the table; a backslash counts as a separator).
std::string lookup_key(std::string_view name);

// The content type of a file by its extension.
std::string content_type_for(std::string_view path);

}  // namespace assets
