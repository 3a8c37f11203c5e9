#include "jre/runtime_records.hpp"

#include "piston/record_fields.hpp"
#include "util/json.hpp"

namespace jre {

using piston::SeenFields;
using util::json::Field;
using util::json::Value;

namespace {

lib::Status read_manifest_ref(const Value& v, ManifestRef& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "ManifestRef", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "sha1") PISTON_FIELD(seen, 0, key, util::json::read(f, out.sha1));
    if (key == "url") PISTON_FIELD(seen, 1, key, util::json::read(f, out.url));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "sha1"));
  return seen.require(1, "url");
}

lib::Status read_entry(const Value& v, RuntimeEntry& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "RuntimeEntry", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "manifest") PISTON_FIELD(seen, 0, key, read_manifest_ref(f, out.manifest));
    return Field::unknown;
  }));
  return seen.require(0, "manifest");
}

lib::Status read_entries(const Value& v, std::vector<RuntimeEntry>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  for (const Value& e : v.elements()) OSTREL_CHECK(read_entry(e, out.emplace_back()));
  return {};
}

lib::Status read_components(const Value& v, std::map<std::string, std::vector<RuntimeEntry>>& out) {
  if (!v.is_object()) return lib::fail(util::json::invalid_type(v, "a map"));
  for (const auto& [name, value] : v.members()) {
    std::vector<RuntimeEntry> entries;
    OSTREL_CHECK(read_entries(value, entries));
    out.insert_or_assign(std::string(name), std::move(entries));
  }
  return {};
}

lib::Status read_raw(const Value& v, RawDownload& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "RawDownload", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "sha1") PISTON_FIELD(seen, 0, key, util::json::read(f, out.sha1));
    if (key == "size") PISTON_FIELD(seen, 1, key, util::json::read(f, out.size));
    if (key == "url") PISTON_FIELD(seen, 2, key, util::json::read(f, out.url));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "sha1"));
  OSTREL_CHECK(seen.require(1, "size"));
  return seen.require(2, "url");
}

lib::Status read_downloads(const Value& v, RuntimeDownloads& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "RuntimeDownloads", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "raw") PISTON_FIELD(seen, 0, key, read_raw(f, out.raw));
    return Field::unknown;
  }));
  return seen.require(0, "raw");
}

lib::Status read_file(const Value& v, RuntimeFile& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "RuntimeFile", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "type") PISTON_FIELD(seen, 0, key, util::json::read(f, out.type));
    if (key == "downloads") PISTON_FIELD(seen, 1, key, read_downloads(f, out.downloads.emplace()));
    if (key == "executable") PISTON_FIELD(seen, 2, key, util::json::read(f, out.executable));
    return Field::unknown;
  }));
  return seen.require(0, "type");
}

}  // namespace

lib::Result<RuntimeIndex> parse_runtime_index(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  Value root = doc.root();
  if (!root.is_object()) return lib::fail(util::json::invalid_type(root, "a map"));
  RuntimeIndex index;
  for (const auto& [platform, value] : root.members()) {
    std::map<std::string, std::vector<RuntimeEntry>> components;
    OSTREL_CHECK(read_components(value, components));
    index.insert_or_assign(std::string(platform), std::move(components));
  }
  return index;
}

lib::Result<RuntimeManifest> parse_runtime_manifest(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  RuntimeManifest manifest;
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(doc.root(), "RuntimeManifest", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key != "files") return Field::unknown;
    OSTREL_CHECK(seen.first(0, key));
    if (!f.is_object()) return lib::fail(util::json::invalid_type(f, "a map"));
    manifest.files.reserve(f.size());
    for (const auto& [path, value] : f.members()) {
      RuntimeFile file;
      OSTREL_CHECK(read_file(value, file));
      manifest.files.insert_or_assign(std::string(path), std::move(file));
    }
    return Field::known;
  }));
  OSTREL_CHECK(seen.require(0, "files"));
  return manifest;
}

}  // namespace jre
