#include "piston/asset_index.hpp"

#include "util/record.hpp"

namespace piston {

using util::record::field;
using util::record::required;

constexpr auto record_table(const AssetObject*) {
  return util::record::table<AssetObject>("AssetObject",  //
                                          field("hash", &AssetObject::hash, required),
                                          field("size", &AssetObject::size, required));
}

constexpr auto record_table(const AssetIndex*) {
  return util::record::table<AssetIndex>("AssetIndex", field("objects", &AssetIndex::objects, required));
}

lib::Result<AssetIndex> parse_asset_index(std::string_view bytes) { return util::record::parse<AssetIndex>(bytes); }

}  // namespace piston
