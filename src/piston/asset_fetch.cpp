#include <fmt/format.h>

#include <system_error>

#include "http/client.hpp"
#include "util/hex_digest.hpp"
#include "paths/data_folders.hpp"
#include "paths/safe_name.hpp"
#include "piston/asset_index.hpp"
#include "piston/hosts.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "core/runtime.hpp"

namespace piston {

namespace fs = std::filesystem;

fs::path asset_object_path(std::string_view hash) {
  return paths::assets_dir() / "objects" / std::string(hash.substr(0, 2)) / std::string(hash);
}

fs::path asset_index_path(std::string_view id) {
  return paths::assets_dir() / "indexes" / (std::string(id) + ".json");
}

lib::Task<lib::Result<AssetIndex>> fetch_asset_index(std::shared_ptr<http::Client> client, AssetIndexRef ref) {
  auto response = co_await http::send_with_retry(client, ref.url);
  if (!response.ok()) co_return lib::fail(std::move(response).error());
  auto body = co_await http::read_body_capped(std::move(*response), kAssetIndexCap);
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  OSTREL_CO_CHECK(util::hex_text_matches(util::sha1_hex(*body), ref.sha1, ref.url));
  if (!paths::is_safe_name(ref.id))
    co_return lib::fail(lib::CommandError::state(
        fmt::format("The asset index name {:?} is not a safe file name — refusing it.", ref.id)));
  fs::path path = asset_index_path(ref.id);
  auto shared = std::make_shared<const std::string>(std::move(*body));
  auto write_job = [path, shared]() -> lib::Status {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return lib::fail(util::io_error(ec));
    return util::write_file_atomic(path, *shared);
  };
  auto written = co_await lib::run_blocking(std::move(write_job));
  if (!written.ok()) {
    lib::CommandError e = std::move(written).error();
    if (e.kind != lib::ErrorKind::io) e = lib::CommandError::io(e.message);
    co_return lib::fail(std::move(e));
  }
  co_return parse_asset_index(*shared);
}

static bool keeps(const AssetObject& object) {
  const std::string& h = object.hash;
  if (h.size() < 2 || static_cast<unsigned char>(h[0]) >= 0x80 || static_cast<unsigned char>(h[1]) >= 0x80)
    return false;
  return paths::is_safe_name(h);
}

std::optional<downloader::DownloadItem> asset_object_url(const std::string&, const AssetObject& object) {
  if (!keeps(object)) return std::nullopt;
  const std::string& h = object.hash;
  downloader::DownloadItem item;
  item.url = fmt::format("{}/{}/{}", kAssetObjectBase, std::string_view(h).substr(0, 2), h);
  item.path = asset_object_path(h);
  item.size = object.size;
  item.digest = downloader::Digest::sha1(h);
  item.verify_existing = false;
  return item;
}

std::vector<downloader::DownloadItem> plan_asset_downloads(const AssetIndex& index) {
  std::vector<downloader::DownloadItem> plan;
  plan.reserve(4);
  for (const auto& [name, object] : index.objects)
    if (auto item = asset_object_url(name, object)) plan.push_back(std::move(*item));
  return plan;
}

// Whether each file exists, stopping at the first that does not.
static lib::Task<bool> all_exist(std::vector<fs::path> sample) {
  for (const fs::path& path : sample) {
    auto stat_job = [path] {
      std::error_code ec;
      fs::file_status st = fs::status(path, ec);
      return !ec && fs::exists(st);
    };
    auto exists = co_await lib::run_blocking(std::move(stat_job));
    if (!exists.ok() || !*exists) co_return false;
  }
  co_return true;
}

// Not a coroutine itself: the sample is taken from the borrowed index at the call, so the task
// holds nothing of it.
lib::Task<bool> assets_present(const AssetIndex& index) {
  std::vector<fs::path> sample;
  for (const auto& [name, object] : index.objects) {
    if (sample.size() == 8) break;
    if (keeps(object)) sample.push_back(asset_object_path(object.hash));
  }
  return all_exist(std::move(sample));
}

}  // namespace piston
