// search_modrinth, and the reader of the search hit the page hands back to add_extra_mod.
#include <fmt/format.h>

#include "commands/app_state.hpp"

#include "modrinth/address.hpp"
#include "modrinth/api.hpp"
#include "modrinth/mod_commands.hpp"
#include "modrinth/search_cache.hpp"

namespace modrinth {

// Validates the drop id, runs the search through the cache, and reshapes the page into an object
// with "hits" and "total". A failed check or search ends the coroutine early with its error.
lib::Task<lib::Result<util::json::Json>> search_mods(std::shared_ptr<http::Client> client, SearchCache& cache,
                                                     std::string drop_id,
                                                     std::string query, std::uint32_t offset, std::string sort,
                                                     std::optional<std::string> category) {
  // The check works on a view and leaves drop_id intact, so the error message below can still
  // quote the text as it was given.
  std::optional<paths::DropId> game_version = paths::DropId::check(drop_id);
  if (!game_version)
    co_return lib::fail(lib::CommandError::state(fmt::format("{} is not a game version Ostrel can search for", json_string(drop_id))));
  lib::Result<SearchResponse> page =
      co_await search(client, cache, std::move(*game_version), std::move(query), std::move(sort), std::move(category), offset);
  if (!page.ok()) co_return lib::fail(std::move(page).error());
  util::json::Json hits = util::json::Json::array();
  for (const SearchHit& h : page->hits) hits.push_back(to_json(h));
  util::json::Json reply = util::json::Json::object();
  reply["hits"] = std::move(hits);
  // The total is the page's own total_hits, not the length of the "hits" array: a reply may carry
  // 20 hits and a total of 350.
  reply["total"] = page->total_hits;
  co_return reply;
}

// 1 s plus 500,000,000 ns, so 1.5 s. remove_mod passes it to request_settle after a successful
// change.
std::chrono::nanoseconds mod_change_settle_delay() {
  return std::chrono::seconds(1) + std::chrono::nanoseconds(500'000'000);
}

// The shared client, or one of this call's own when no state was handed over.
std::shared_ptr<http::Client> client_for(const lib::CommandContext& ctx) {
  // The state pointer is tested before its client, so a context without a state falls through to a
  // client of its own.
  if (ctx.state && ctx.state->http_client) return ctx.state->http_client;
  return http::build_client();
}

}  // namespace modrinth

namespace modrinth {

// Wired into command_rows as the reader of add_extra_mod's "hit" argument. Success and failure are
// both wrapped as a Result<SearchHit>, so typed_record is given the same type either way.
lib::RecordRead read_record_search_hit(const util::json::Value& v) {
  SearchHit hit;
  lib::Status s = read(v, hit);
  if (!s.ok()) return lib::typed_record(lib::Result<SearchHit>(lib::fail(std::move(s).error())));
  return lib::typed_record(lib::Result<SearchHit>(std::move(hit)));
}

}  // namespace modrinth

namespace modrinth::cmd {

// Unpacks the arguments and hands them to search_mods. This coroutine keeps its own shared_ptr to
// the client across the await, so a client built just for this call lives until the search has
// ended.
lib::Task<lib::CommandResult> search_modrinth(lib::CommandContext ctx) {
  std::shared_ptr<http::Client> client = modrinth::client_for(ctx);
  std::string drop_id = ctx.args.str("dropId");
  std::string query = ctx.args.str("query");
  std::uint32_t offset = ctx.args.u32("offset");
  std::string sort = ctx.args.str("sort");
  // Stays an optional all the way to the search, so a missing category is not confused with an
  // empty text here.
  std::optional<std::string> category = ctx.args.opt_str("category");
  lib::Result<util::json::Json> reply =
      co_await modrinth::search_mods(client, ctx.state->subsystem<modrinth::SearchCache>(), std::move(drop_id),
                                     std::move(query), offset, std::move(sort), std::move(category));
  if (!reply.ok()) co_return lib::fail(std::move(reply).error());
  co_return lib::Reply(std::move(*reply));
}

}  // namespace modrinth::cmd

namespace modrinth {

// The rows of this module's commands in the command table.
std::vector<lib::CommandRow> command_rows() {
  // Keys and types must agree with what each body reads from ctx.args. For example "category" is
  // an opt_string here and is fetched with opt_str in search_modrinth; renaming a key on one side
  // only breaks the command.
  return {
      {.name = "search_modrinth", .args = {{.key = "dropId", .type = lib::ArgType::string}, {.key = "query", .type = lib::ArgType::string}, {.key = "offset", .type = lib::ArgType::u32}, {.key = "sort", .type = lib::ArgType::string}, {.key = "category", .type = lib::ArgType::opt_string}}, .body = lib::TaskBody{&cmd::search_modrinth}},
      {.name = "add_extra_mod", .args = {{.key = "dropId", .type = lib::ArgType::string}, {.key = "hit", .type = lib::ArgType::record, .read = &read_record_search_hit}}, .body = lib::TaskBody{&cmd::add_extra_mod}},
      {.name = "remove_mod", .args = {{.key = "slug", .type = lib::ArgType::string}}, .body = lib::TaskBody{&cmd::remove_mod}},
  };
}

}  // namespace modrinth
