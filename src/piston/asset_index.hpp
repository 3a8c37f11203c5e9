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

#include "lib/runtime.hpp"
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

}  // namespace piston
