// The Modrinth hosts and the pieces of a request address: form encoding of query pairs, path
// segments, JSON strings inside query values, and the test a drop id passes before it is used.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace modrinth {

// The API v2 base (no trailing slash); each request appends its path.
inline constexpr std::string_view API_BASE = "https://api.modrinth.com/v2";
// Every file the launcher installs from Modrinth must come from here.
inline constexpr std::string_view CDN_PREFIX = "https://cdn.modrinth.com/";
// The web site, for the project page of an added mod: SITE_ORIGIN + "/mod/" + slug.
inline constexpr std::string_view SITE_ORIGIN = "https://modrinth.com";

// application/x-www-form-urlencoded pairs (util::form_encode) joined with '&'.
std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs);

// One path segment: every byte but letters, digits, '-', '.', '_' and '~' percent-encoded, so a
// slug can never add a segment, a query or a fragment.
std::string path_segment(std::string_view text);

// A JSON string with its quotation marks (quotation mark, reverse solidus and control
// characters escaped; everything else as it is).
std::string json_string(std::string_view text);

// The project page on the web site (the slug as one path segment).
std::string project_page(std::string_view slug);

}  // namespace modrinth
