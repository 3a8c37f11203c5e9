#include "piston/asset_index.hpp"

#include "piston/record_fields.hpp"

namespace piston {

using util::json::Field;
using util::json::Value;

static lib::Status read_object(const Value& v, AssetObject& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "AssetObject", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "hash") PISTON_FIELD(seen, 0, key, util::json::read(f, out.hash));
    if (key == "size") PISTON_FIELD(seen, 1, key, util::json::read(f, out.size));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "hash"));
  return seen.require(1, "size");
}

static lib::Status read_objects(const Value& v, std::unordered_map<std::string, AssetObject>& out) {
  if (!v.is_object()) return lib::fail(util::json::invalid_type(v, "a map"));
  out.reserve(v.size());
  for (const auto& [name, value] : v.members()) {
    AssetObject object;
    OSTREL_CHECK(read_object(value, object));
    out.insert_or_assign(std::string(name), std::move(object));
  }
  return {};
}

lib::Result<AssetIndex> parse_asset_index(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  AssetIndex index;
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(doc.root(), "AssetIndex", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "objects") PISTON_FIELD(seen, 0, key, read_objects(f, index.objects));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "objects"));
  return index;
}

}  // namespace piston
