#include "fabric/resolve.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "http/client.hpp"
#include "paths/data_folders.hpp"
#include "paths/safe_name.hpp"
#include "http/origin_check.hpp"
#include "util/fs.hpp"
#include "core/runtime.hpp"

namespace fabric {

namespace fs = std::filesystem;

std::string loader_list_url(std::string_view game_version) {
  return fmt::format("{}/versions/loader/{}", META_BASE, game_version);
}

std::string profile_url(std::string_view game_version, std::string_view loader_version) {
  return fmt::format("{}/versions/loader/{}/{}/profile/json", META_BASE, game_version, loader_version);
}

lib::Task<lib::Result<std::string>> pick_loader(std::shared_ptr<http::Client> client, std::string game_version) {
  std::string url = loader_list_url(game_version);
  auto response = co_await http::send_with_retry(client, url);
  if (!response.ok()) co_return lib::fail(std::move(response).error());
  OSTREL_CO_CHECK(http::require_same_origin(*response, url));
  auto body = co_await http::response_bytes(std::move(*response));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto list = parse_loader_list(*body);
  if (!list.ok()) co_return lib::fail(http::decode_error(list.error().message));
  auto chosen = choose_loader(*list);
  if (!chosen)
    co_return lib::fail(lib::CommandError::state(fmt::format("Fabric Loader is not available for {} yet", game_version)));
  co_return std::move(*chosen);
}

lib::Task<lib::Result<FabricProfile>> fetch_profile(std::shared_ptr<http::Client> client, std::string game_version,
                                                   std::string loader_version) {
  if (!is_acceptable_loader_version(loader_version))
    co_return lib::fail(lib::CommandError::state(fmt::format(
        "Fabric offered a loader version that can't be used safely ({:?}) — refusing it.", loader_version)));
  std::string url = profile_url(game_version, loader_version);
  auto response = co_await http::send_with_retry(client, url);
  if (!response.ok()) co_return lib::fail(std::move(response).error());
  OSTREL_CO_CHECK(http::require_same_origin(*response, url));
  auto body = co_await http::response_bytes(std::move(*response));
  if (!body.ok()) co_return lib::fail(std::move(body).error());

  std::string name = fmt::format("fabric-{}-{}.json", game_version, loader_version);
  if (paths::is_safe_name(name)) {
    fs::path path = paths::cache_dir() / name;
    auto bytes = std::make_shared<const std::string>(*body);
    auto store_job = [path, bytes] { (void)util::write_file_atomic(path, *bytes); };
    (void)co_await lib::run_blocking(std::move(store_job));
  }
  co_return parse_profile(*body);
}

lib::Task<lib::Result<Resolution>> resolve_fabric(std::shared_ptr<http::Client> client, std::string game_version) {
  auto loader = co_await pick_loader(client, game_version);
  if (!loader.ok()) co_return lib::fail(std::move(loader).error());
  auto profile = co_await fetch_profile(client, game_version, *loader);
  if (!profile.ok()) co_return lib::fail(std::move(profile).error());
  co_return Resolution{std::move(*loader), std::move(*profile)};
}

}  // namespace fabric
