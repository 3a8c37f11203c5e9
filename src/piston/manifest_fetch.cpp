/*
 * Downloads the version manifest, turns it into records and keeps a local copy in step. The fetch
 * moves from request to origin check to body to parse, and a failure at one of these steps returns
 * before the copy is touched. The disk work is handed to a blocking job, whose outcome does not
 * affect the manifest returned.
 */
#include "piston/manifest_fetch.hpp"

#include <system_error>

#include "http/client.hpp"
#include "paths/data_folders.hpp"
#include "piston/hosts.hpp"
#include "http/origin_check.hpp"
#include "util/fs.hpp"
#include "core/runtime.hpp"

namespace piston {

namespace fs = std::filesystem;

fs::path manifest_copy_path() { return paths::cache_dir() / std::string(kManifestCopyName); }

void refresh_manifest_copy(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  auto old = util::read_file(path);
  // A copy that is missing or unreadable fails the first test and is written below like a changed
  // one.
  if (old.ok() && *old == bytes) {
    // Same content: keep the file, but record that this fetch succeeded.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return;
  }
  (void)util::write_file_atomic(path, bytes);
}

lib::Task<lib::Result<VersionManifest>> fetch_version_manifest(std::shared_ptr<http::Client> client) {
  std::string url = std::string(kMetaBase) + std::string(kManifestPath);
  auto response = co_await http::send_with_retry(client, url);
  if (!response.ok()) co_return lib::fail(std::move(response).error());
  OSTREL_CO_CHECK(http::require_same_origin(*response, url));
  auto body = co_await http::response_bytes(std::move(*response));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto manifest = parse_version_manifest(*body);
  if (!manifest.ok()) co_return lib::fail(http::decode_error(manifest.error().message));
  fs::path path = manifest_copy_path();
  // Serialized before the manifest is moved out by the return; the job owns its path and bytes.
  std::string bytes = serialize_version_manifest(*manifest);
  auto refresh_job = [path, bytes = std::move(bytes)] { refresh_manifest_copy(path, bytes); };
  (void)co_await lib::run_blocking(std::move(refresh_job));
  co_return std::move(*manifest);
}

}  // namespace piston
