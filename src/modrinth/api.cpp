/*
 * Forms the addresses of the Modrinth requests and runs them. The three request coroutines build
 * an address, then hand it to one shared step that sends it, reads the body and decodes it,
 * passing on the first error met. Search also consults a cache owned by the caller before it sends
 * anything, and fills it only after a success. The list helpers at the end keep slug lists free of
 * duplicates.
 */
#include "modrinth/api.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "modrinth/address.hpp"
#include "modrinth/search_cache.hpp"

namespace modrinth {

namespace {

// A category that fails this test is left out of the search by search_url; the search still runs,
// only unfiltered by category.
bool category_allowed(std::string_view category) {
  if (category.empty()) return false;
  for (unsigned char c : category) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

lib::CommandError bad_url(std::string_view which, std::string_view why) {
  return lib::CommandError::state(fmt::format("bad {} url: {}", which, why));
}

// The GET-JSON step shared by the three requests.
template <typename T, lib::Result<T> (*Decode)(std::string_view)>
lib::Task<lib::Result<T>> get_json(std::shared_ptr<http::Client> client, std::string url) {
  lib::Result<http::Response> response = co_await http::send_with_retry(client, std::move(url));
  if (!response.ok()) co_return lib::fail(std::move(response).error());
  lib::Result<std::string> body = co_await http::response_bytes(std::move(*response));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  lib::Result<T> decoded = Decode(*body);
  // The decoder's message is wrapped again, so a caller sees a malformed body as the same kind of
  // error as any other failed request.
  if (!decoded.ok()) co_return lib::fail(http::decode_error_carrying(decoded.error().message));
  co_return std::move(*decoded);
}

}  // namespace

// The returned view points at a string literal, not at the argument, so it stays valid after the
// sort text is gone.
std::string_view search_index(std::string_view sort) {
  for (std::string_view known : {"relevance", "downloads", "follows", "newest", "updated"})
    if (sort == known) return known;
  return "downloads";
}

// The ids {"a", "b"} give the array ["a","b"], which is form-encoded as a whole into one query
// value.
std::string projects_url(const std::vector<std::string>& ids) {
  std::string array = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) array.push_back(',');
    array += json_string(ids[i]);
  }
  array.push_back(']');
  return fmt::format("{}/projects?{}", API_BASE, form_query({{"ids", array}}));
}

std::string search_url(const paths::DropId& game_version, std::string_view query, std::string_view index,
                       const std::optional<std::string>& category, std::uint32_t offset) {
  // With game version 1.21 and category "magic" the facets become
  // [["project_type:mod"],["categories:fabric"],["versions:1.21"],["categories:magic"]]; each
  // condition is an array of its own.
  std::string facets = R"([["project_type:mod"],["categories:fabric"],[)" +
                       json_string(fmt::format("versions:{}", game_version.str())) + "]";
  if (category && category_allowed(*category)) facets += ",[" + json_string("categories:" + *category) + "]";
  facets += "]";
  return fmt::format("{}/search?{}", API_BASE,
                     form_query({{"query", std::string(query)},
                                 {"facets", facets},
                                 {"index", std::string(index)},
                                 {"limit", std::to_string(kSearchPageSize)},
                                 {"offset", std::to_string(offset)}}));
}

lib::Result<std::string> versions_url(std::string_view project, const paths::DropId& game_version) {
  // An empty project would leave an empty path segment and so address something else.
  if (project.empty()) return lib::fail(bad_url("version", "no project given"));
  return fmt::format("{}/project/{}/version?{}", API_BASE, path_segment(project),
                     form_query({{"game_versions", "[" + json_string(game_version) + "]"},
                                 {"loaders", R"(["fabric"])"}}));
}

lib::Task<lib::Result<std::vector<Project>>> get_projects(std::shared_ptr<http::Client> client,
                                                          std::vector<std::string> ids) {
  // No ids means nothing to ask, so the answer is an empty list without a request.
  if (ids.empty()) co_return std::vector<Project>{};
  std::string url = projects_url(ids);
  co_return co_await get_json<std::vector<Project>, &decode_projects>(client, std::move(url));
}

// The cache is held by reference across the request, so it must outlive the task.
lib::Task<lib::Result<SearchResponse>> search(std::shared_ptr<http::Client> client, SearchCache& cache,
                                              paths::DropId game_version,
                                              std::string query, std::string sort,
                                              std::optional<std::string> category, std::uint32_t offset) {
  // The sort is mapped before the key is built, so an unknown sort and "downloads" share one cache
  // entry.
  std::string index(search_index(sort));
  std::string key = search_key(game_version, query, index, category.value_or(std::string()), offset);
  if (auto cached = cache.lookup(key, SearchCache::Clock::now())) co_return std::move(*cached);

  std::string url = search_url(game_version, query, index, category, offset);
  lib::Result<SearchResponse> page = co_await get_json<SearchResponse, &decode_search>(client, std::move(url));
  // A failed page is not stored; the same search asks the service again next time.
  if (!page.ok()) co_return lib::fail(std::move(page).error());
  // The clock is read again here, so the entry is stamped with the time the page arrived, not the
  // time of the lookup. Storing comes before the move below, which empties the page.
  cache.store(key, SearchCache::Clock::now(), *page);
  co_return std::move(*page);
}

lib::Task<lib::Result<std::vector<Version>>> get_project_versions(std::shared_ptr<http::Client> client,
                                                                  std::string project, paths::DropId game_version) {
  lib::Result<std::string> url = versions_url(project, game_version);
  if (!url.ok()) co_return lib::fail(std::move(url).error());
  co_return co_await get_json<std::vector<Version>, &decode_versions>(client, std::move(*url));
}

// Does nothing when there is no parent or no mod has its slug. The search ends at the first match
// even if the child was already listed there.
void add_to_requires(std::vector<settings::ExtraMod>& mods, const std::optional<std::string>& parent,
                     std::string_view child) {
  if (!parent) return;
  for (settings::ExtraMod& m : mods) {
    if (m.slug != *parent) continue;
    if (std::find(m.requires_.begin(), m.requires_.end(), child) == m.requires_.end())
      m.requires_.emplace_back(child);
    return;
  }
}

// The first occurrence keeps its place, so the list stays in the order the texts were first added.
void push_unique(std::vector<std::string>& list, std::string text) {
  if (text.empty()) return;
  if (std::find(list.begin(), list.end(), text) != list.end()) return;
  list.push_back(std::move(text));
}

}  // namespace modrinth
