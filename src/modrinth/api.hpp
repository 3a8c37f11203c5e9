// The three Modrinth API v2 reads: projects by id, one page of search results, and a project's
// Fabric versions for one game version. Each is a GET through the service client's retrying
// sender (3 attempts, none after a 4xx), decoded into the records of records.hpp; every failure
// is a CommandError (kind http, or state when the address cannot be formed). Also the two small
// list operations the resolutions use.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/client.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "modrinth/search_cache.hpp"
#include "modrinth/records.hpp"
#include "settings/record.hpp"
#include "paths/drop_id.hpp"

namespace modrinth {

// A search page holds at most this many hits.
inline constexpr std::uint32_t kSearchPageSize = 20;

// The sort the page chose mapped to the service's search index ("downloads" for anything the
// service does not know by that exact name).
std::string_view search_index(std::string_view sort);

// The request addresses (exposed for tests). The game version was checked where it came in; a
// project that is empty is refused with "bad version url: {}".
std::string projects_url(const std::vector<std::string>& ids);
std::string search_url(const paths::DropId& game_version, std::string_view query, std::string_view index,
                       const std::optional<std::string>& category, std::uint32_t offset);
lib::Result<std::string> versions_url(std::string_view project, const paths::DropId& game_version);

// GET, read the whole body, decode it as T; a decoding failure is the HTTP client's decode error.
lib::Task<lib::Result<std::vector<Project>>> get_projects(std::shared_ptr<http::Client> client,
                                                          std::vector<std::string> ids);
lib::Task<lib::Result<SearchResponse>> search(std::shared_ptr<http::Client> client, SearchCache& cache,
                                              paths::DropId game_version,
                                              std::string query, std::string sort,
                                              std::optional<std::string> category, std::uint32_t offset);
lib::Task<lib::Result<std::vector<Version>>> get_project_versions(std::shared_ptr<http::Client> client,
                                                                  std::string project, paths::DropId game_version);

// Records that `parent` requires `child` on the first added mod with the parent's slug.
void add_to_requires(std::vector<settings::ExtraMod>& mods, const std::optional<std::string>& parent,
                     std::string_view child);
// Appends a text unless it is empty or already held.
void push_unique(std::vector<std::string>& list, std::string text);

}  // namespace modrinth
