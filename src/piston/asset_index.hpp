// The asset index (logical name -> object hash and size), the plan of object downloads and the
// quick presence test of the asset store.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "downloader/downloader.hpp"
#include "core/task.hpp"
#include "piston/version_json.hpp"

namespace http {
class Client;
}

namespace piston {

// An index as the prepare needs it: each name's object (a name given twice keeps the later value,
// at the later place), in the document's order, without the names. The hashes share one block of
// text, so an index of tens of thousands of objects costs a few bytes beyond its hashes each.
class AssetIndex {
 public:
  struct Object {
    std::string_view hash;  // SHA-1 hex; names the object's file and address
    std::uint64_t size = 0;
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  Object operator[](std::size_t i) const {
    const Entry& e = entries_[i];
    return {std::string_view(hashes_).substr(e.at, e.length), e.size};
  }
  void add(std::string_view hash, std::uint64_t size);

 private:
  friend class AssetObjects;
  friend struct AssetIndexReader;
  struct Entry {
    std::uint32_t at = 0;
    std::uint32_t length = 0;
    std::uint64_t size = 0;
  };
  std::string hashes_;
  std::vector<Entry> entries_;
};

// Reads an index document; the reader's error (kind json) when it is not one. The objects are
// read in one pass over the text; a document of any other shape is read by the strict record
// reader, whose verdict and texts hold.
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

// The object downloads of an index, made one at a time: the kept objects (a hash of at least two
// ASCII bytes that is a safe name), each once, in the order of their hashes (which is the order
// of their addresses), so each object folder fills in one stretch. Takes the index's memory.
std::shared_ptr<const downloader::ItemList> asset_downloads(AssetIndex index);
// Whether the object files of up to eight kept entries exist (existence only).
lib::Task<bool> assets_present(const AssetIndex& index);

}  // namespace piston
