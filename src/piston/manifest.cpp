#include "piston/manifest.hpp"

#include "piston/record_fields.hpp"
#include "util/json.hpp"

namespace piston {

using util::json::Field;
using util::json::Value;

static lib::Status read_latest(const Value& v, LatestPointer& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "LatestPointer", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "release") PISTON_FIELD(seen, 0, key, util::json::read(f, out.release));
    if (key == "snapshot") PISTON_FIELD(seen, 1, key, util::json::read(f, out.snapshot));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "release"));
  return seen.require(1, "snapshot");
}

static lib::Status read_entry(const Value& v, ManifestEntry& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "ManifestEntry", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "id") PISTON_FIELD(seen, 0, key, util::json::read(f, out.id));
    if (key == "type") PISTON_FIELD(seen, 1, key, util::json::read(f, out.type));
    if (key == "url") PISTON_FIELD(seen, 2, key, util::json::read(f, out.url));
    if (key == "sha1") PISTON_FIELD(seen, 3, key, util::json::read(f, out.sha1));
    if (key == "releaseTime") PISTON_FIELD(seen, 4, key, util::json::read(f, out.release_time));
    if (key == "complianceLevel") PISTON_FIELD(seen, 5, key, util::json::read(f, out.compliance_level));
    return Field::unknown;
  }));
  static constexpr std::pair<unsigned, std::string_view> required[] = {
      {0, "id"}, {1, "type"}, {2, "url"}, {3, "sha1"}, {4, "releaseTime"}};
  for (const auto& [bit, key] : required) OSTREL_CHECK(seen.require(bit, key));
  return {};
}

static lib::Status read_manifest(const Value& v, VersionManifest& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "VersionManifest", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "latest") PISTON_FIELD(seen, 0, key, read_latest(f, out.latest));
    if (key == "versions") {
      OSTREL_CHECK(seen.first(1, key));
      if (!f.is_array()) return lib::fail(util::json::invalid_type(f, "a sequence"));
      out.versions.reserve(f.size());
      for (const Value& e : f.elements()) OSTREL_CHECK(read_entry(e, out.versions.emplace_back()));
      return Field::known;
    }
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "latest"));
  return seen.require(1, "versions");
}

lib::Result<VersionManifest> parse_version_manifest(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  VersionManifest manifest;
  OSTREL_CHECK(read_manifest(doc.root(), manifest));
  return manifest;
}

std::string serialize_version_manifest(const VersionManifest& manifest) {
  util::json::Json versions = util::json::Json::array();
  for (const ManifestEntry& e : manifest.versions) {
    util::json::Json entry = util::json::Json::object();
    entry["id"] = e.id;
    entry["type"] = e.type;
    entry["url"] = e.url;
    entry["sha1"] = e.sha1;
    entry["releaseTime"] = e.release_time;
    entry["complianceLevel"] = e.compliance_level;
    versions.push_back(std::move(entry));
  }
  util::json::Json root = util::json::Json::object();
  root["latest"] = util::json::Json::object();
  root["latest"]["release"] = manifest.latest.release;
  root["latest"]["snapshot"] = manifest.latest.snapshot;
  root["versions"] = std::move(versions);
  return util::json::dump_compact(root);
}

const ManifestEntry* find_manifest_entry(const VersionManifest& manifest, std::string_view id) {
  for (const ManifestEntry& e : manifest.versions)
    if (e.id == id) return &e;
  return nullptr;
}

}  // namespace piston
