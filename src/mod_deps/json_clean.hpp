// The lenient clean-up of fabric.mod.json text before a strict JSON parser reads it.
#pragma once
#include <string>
#include <string_view>

namespace mod_deps {

// Decodes the bytes as UTF-8 (invalid sequences become U+FFFD), drops every byte-order mark at
// the start, drops // and /* */ comments outside strings, escapes raw tabs and line breaks
// inside strings (other raw control characters there are dropped), and drops commas that stand
// right before '}' or ']'. Never fails.
std::string clean_json_text(std::string_view bytes);

}  // namespace mod_deps
