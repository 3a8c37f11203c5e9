#include <fmt/format.h>

#include <algorithm>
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

// An object's file in the objects folder: "<first two of its hash>/<hash>".
static fs::path object_path_in(const fs::path& objects_dir, std::string_view hash) {
  return objects_dir / std::string(hash.substr(0, 2)) / std::string(hash);
}

fs::path asset_object_path(std::string_view hash) { return object_path_in(paths::assets_dir() / "objects", hash); }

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

static bool keeps(std::string_view h) {
  if (h.size() < 2 || static_cast<unsigned char>(h[0]) >= 0x80 || static_cast<unsigned char>(h[1]) >= 0x80)
    return false;
  return paths::is_safe_name(h);
}

// The kept objects of an index, sorted by hash and each once; an item's URL and paths are made
// when it is asked for.
class AssetObjects final : public downloader::ItemList {
 public:
  explicit AssetObjects(AssetIndex index) : objects_dir_(paths::assets_dir() / "objects") {
    hashes_ = std::move(index.hashes_);
    entries_ = std::move(index.entries_);
    std::erase_if(entries_, [&](const AssetIndex::Entry& e) { return !keeps(hash(e)); });
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const AssetIndex::Entry& a, const AssetIndex::Entry& b) { return hash(a) < hash(b); });
    // Names that share an object give one download (the first of them in the sorted order).
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [&](const AssetIndex::Entry& a, const AssetIndex::Entry& b) { return hash(a) == hash(b); }),
                   entries_.end());
    entries_.shrink_to_fit();
    // A hash without a dot has its own temporary name "<hash>.ostrel-part", which no other
    // object's hash or temporary name can be.
    plain_ = std::none_of(entries_.begin(), entries_.end(),
                          [&](const AssetIndex::Entry& e) { return hash(e).find('.') != std::string_view::npos; });
  }

  std::size_t size() const override { return entries_.size(); }
  downloader::DownloadItem at(std::size_t i) const override {
    const AssetIndex::Entry& e = entries_[i];
    const std::string_view h = hash(e);
    downloader::DownloadItem item;
    item.url = fmt::format("{}/{}/{}", kAssetObjectBase, h.substr(0, 2), h);
    item.path = object_path_in(objects_dir_, h);
    item.size = e.size;
    item.digest = downloader::Digest::sha1(std::string(h));
    item.verify_existing = false;
    return item;
  }
  bool plain_temp_names() const override { return plain_; }

 private:
  std::string_view hash(const AssetIndex::Entry& e) const { return std::string_view(hashes_).substr(e.at, e.length); }

  fs::path objects_dir_;
  std::string hashes_;
  std::vector<AssetIndex::Entry> entries_;
  bool plain_ = true;
};

std::shared_ptr<const downloader::ItemList> asset_downloads(AssetIndex index) {
  return std::make_shared<const AssetObjects>(std::move(index));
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
  for (std::size_t i = 0; i < index.size() && sample.size() < 8; ++i)
    if (keeps(index[i].hash)) sample.push_back(asset_object_path(index[i].hash));
  return all_exist(std::move(sample));
}

}  // namespace piston
