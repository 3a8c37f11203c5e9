// The asset index (logical name -> object hash and size), the plan of object downloads and the
// quick presence test of the asset store.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "downloader/downloader.hpp"
#include "core/task.hpp"
#include "piston/version_json.hpp"

namespace http {
class Client;
}

namespace piston {

struct AssetObject {
  std::string hash;  // SHA-1 hex; names the object's file and address
  std::uint64_t size = 0;
};

struct AssetIndex {
  std::unordered_map<std::string, AssetObject> objects;  // a name given twice keeps the later value
};

// Reads an index document; the reader's error (kind json) when it is not one.
lib::Result<AssetIndex> parse_asset_index(std::string_view bytes);

// The largest index body accepted.
inline constexpr std::uint64_t kAssetIndexCap = 8'388'608;

// <assets>/objects/<first two characters>/<hash>. The hash must hold at least two ASCII bytes.
std::filesystem::path asset_object_path(std::string_view hash);
// <assets>/indexes/<id>.json.
std::filesystem::path asset_index_path(std::string_view id);

// Fetches the index (with retries, at most 8 MiB), checks it against the reference's SHA-1,
// refuses an id that is not a safe name, writes the bytes as served to the index file
// (atomically) and reads them. The task owns its client handle and its copy of the reference.
lib::Task<lib::Result<AssetIndex>> fetch_asset_index(std::shared_ptr<http::Client> client, AssetIndexRef ref);

// The download of one object, or nothing when its hash is too short, not ASCII at its start or
// not a safe name.
std::optional<downloader::DownloadItem> asset_object_url(const std::string& name, const AssetObject& object);
// One item per kept entry, in the map's order; entries that share a hash each give an item.
std::vector<downloader::DownloadItem> plan_asset_downloads(const AssetIndex& index);
// Whether the object files of up to eight kept entries exist (existence only).
lib::Task<bool> assets_present(const AssetIndex& index);

}  // namespace piston
