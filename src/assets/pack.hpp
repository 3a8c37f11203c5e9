// Packing the web UI's files: Brotli compression per file and the script hashes that let the
// page's scripts run under the content security policy. Shared by the build-time embedding tool
// and by providers made in memory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// One Brotli stream (quality 11) holding `content`.
std::string brotli_compress(std::string_view content);

// The text of every inline script of an HTML page: exactly the characters between a <script>
// tag without a src attribute and its closing tag, in document order.
std::vector<std::string_view> inline_scripts(std::string_view html);

// A script source for the policy: "'sha256-" + standard Base64 of the SHA-256 of `text` + "'".
std::string script_hash_source(std::string_view text);

// True for the files whose digests go into the global list (JavaScript modules).
bool is_script_path(std::string_view path);

}  // namespace assets
