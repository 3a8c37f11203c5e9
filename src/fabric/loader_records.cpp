#include "fabric/loader_records.hpp"

#include "paths/safe_name.hpp"
#include "piston/record_fields.hpp"
#include "util/json.hpp"

namespace fabric {

using piston::SeenFields;
using util::json::Field;
using util::json::Value;

namespace {

lib::Status read_loader_info(const Value& v, LoaderInfo& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "LoaderInfo", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "version") PISTON_FIELD(seen, 0, key, util::json::read(f, out.version));
    if (key == "stable") PISTON_FIELD(seen, 1, key, util::json::read(f, out.stable));
    return Field::unknown;
  }));
  return seen.require(0, "version");
}

lib::Status read_list_entry(const Value& v, LoaderListEntry& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "LoaderListEntry", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "loader") PISTON_FIELD(seen, 0, key, read_loader_info(f, out.loader));
    return Field::unknown;
  }));
  return seen.require(0, "loader");
}

lib::Status read_fabric_arguments(const Value& v, FabricArguments& out) {
  SeenFields seen;
  return util::json::read_record(v, "FabricArguments", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "jvm") PISTON_FIELD(seen, 0, key, util::json::read(f, out.jvm));
    if (key == "game") PISTON_FIELD(seen, 1, key, util::json::read(f, out.game));
    return Field::unknown;
  });
}

lib::Status read_profile(const Value& v, FabricProfile& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "FabricProfile", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "id") PISTON_FIELD(seen, 0, key, util::json::read(f, out.id));
    if (key == "mainClass") PISTON_FIELD(seen, 1, key, util::json::read(f, out.main_class));
    if (key == "libraries") PISTON_FIELD(seen, 2, key, piston::read_libraries(f, out.libraries));
    if (key == "arguments") {
      OSTREL_CHECK(seen.first(3, key));
      if (!f.is_null()) OSTREL_CHECK(read_fabric_arguments(f, out.arguments.emplace()));
      return Field::known;
    }
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "id"));
  return seen.require(1, "mainClass");
}

}  // namespace

lib::Result<std::vector<LoaderListEntry>> parse_loader_list(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  Value root = doc.root();
  if (!root.is_array()) return lib::fail(util::json::invalid_type(root, "a sequence"));
  std::vector<LoaderListEntry> list;
  list.reserve(root.size());
  for (const Value& e : root.elements()) OSTREL_CHECK(read_list_entry(e, list.emplace_back()));
  return list;
}

lib::Result<FabricProfile> parse_profile(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  FabricProfile profile;
  OSTREL_CHECK(read_profile(doc.root(), profile));
  return profile;
}

std::optional<std::string> choose_loader(const std::vector<LoaderListEntry>& list) {
  if (list.empty()) return std::nullopt;
  for (const LoaderListEntry& e : list)
    if (e.loader.stable) return e.loader.version;
  return list.front().loader.version;
}

bool is_acceptable_loader_version(std::string_view version) {
  if (version.empty()) return false;
  for (char c : version) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return paths::is_safe_name(version);
}

}  // namespace fabric
