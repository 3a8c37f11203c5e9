#include "piston/version_json.hpp"

#include <fmt/format.h>

#include "paths/safe_name.hpp"
#include "piston/record_fields.hpp"

namespace piston {

using util::json::Field;
using util::json::Value;

namespace {

// Reads a nested record where null is refused: the record reader reports null as a wrong type.
template <typename T, typename R>
lib::Status read_optional_record(const Value& f, std::optional<T>& out, R reader) {
  if (f.is_null()) {
    out.reset();
    return {};
  }
  return reader(f, out.emplace());
}

lib::Status read_asset_index_ref(const Value& v, AssetIndexRef& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "AssetIndexRef", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "id") PISTON_FIELD(seen, 0, key, util::json::read(f, out.id));
    if (key == "sha1") PISTON_FIELD(seen, 1, key, util::json::read(f, out.sha1));
    if (key == "url") PISTON_FIELD(seen, 2, key, util::json::read(f, out.url));
    if (key == "totalSize") PISTON_FIELD(seen, 3, key, util::json::read(f, out.total_size));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "id"));
  OSTREL_CHECK(seen.require(1, "sha1"));
  return seen.require(2, "url");
}

lib::Status read_downloads(const Value& v, Downloads& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "Downloads", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "client") PISTON_FIELD(seen, 0, key, read_artifact(f, out.client));
    if (key == "server") PISTON_FIELD(seen, 1, key, read_optional_record(f, out.server, read_artifact));
    return Field::unknown;
  }));
  return seen.require(0, "client");
}

lib::Status read_java_version(const Value& v, JavaVersionRef& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "JavaVersionRef", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "component") PISTON_FIELD(seen, 0, key, util::json::read(f, out.component));
    if (key == "majorVersion") PISTON_FIELD(seen, 1, key, util::json::read(f, out.major_version));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "component"));
  return seen.require(1, "majorVersion");
}

lib::Status read_logging_file(const Value& v, LoggingFile& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "LoggingFile", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "id") PISTON_FIELD(seen, 0, key, util::json::read(f, out.id));
    if (key == "sha1") PISTON_FIELD(seen, 1, key, util::json::read(f, out.sha1));
    if (key == "size") PISTON_FIELD(seen, 2, key, util::json::read(f, out.size));
    if (key == "url") PISTON_FIELD(seen, 3, key, util::json::read(f, out.url));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "id"));
  OSTREL_CHECK(seen.require(1, "sha1"));
  OSTREL_CHECK(seen.require(2, "size"));
  return seen.require(3, "url");
}

lib::Status read_logging_client(const Value& v, LoggingClient& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "LoggingClient", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "argument") PISTON_FIELD(seen, 0, key, util::json::read(f, out.argument));
    if (key == "file") PISTON_FIELD(seen, 1, key, read_logging_file(f, out.file));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "argument"));
  return seen.require(1, "file");
}

lib::Status read_logging(const Value& v, Logging& out) {
  SeenFields seen;
  return util::json::read_record(v, "Logging", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "client") PISTON_FIELD(seen, 0, key, read_optional_record(f, out.client, read_logging_client));
    return Field::unknown;
  });
}

lib::Status read_version(const Value& v, VersionJson& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "VersionJson", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "id") PISTON_FIELD(seen, 0, key, util::json::read(f, out.id));
    if (key == "mainClass") PISTON_FIELD(seen, 1, key, util::json::read(f, out.main_class));
    if (key == "type") PISTON_FIELD(seen, 2, key, util::json::read(f, out.type));
    if (key == "arguments") PISTON_FIELD(seen, 3, key, read_arguments(f, out.arguments));
    if (key == "assetIndex") PISTON_FIELD(seen, 4, key, read_asset_index_ref(f, out.asset_index));
    if (key == "assets") PISTON_FIELD(seen, 5, key, util::json::read(f, out.assets));
    if (key == "downloads") PISTON_FIELD(seen, 6, key, read_downloads(f, out.downloads));
    if (key == "libraries") PISTON_FIELD(seen, 7, key, read_libraries(f, out.libraries));
    if (key == "javaVersion") PISTON_FIELD(seen, 8, key, read_java_version(f, out.java_version));
    if (key == "logging") PISTON_FIELD(seen, 9, key, read_optional_record(f, out.logging, read_logging));
    return Field::unknown;
  }));
  static constexpr std::pair<unsigned, std::string_view> required[] = {
      {0, "id"}, {1, "mainClass"}, {3, "arguments"}, {4, "assetIndex"}, {5, "assets"},
      {6, "downloads"}, {7, "libraries"}, {8, "javaVersion"}};
  for (const auto& [bit, key] : required) OSTREL_CHECK(seen.require(bit, key));
  return {};
}

}  // namespace

lib::Result<VersionJson> parse_version_json(std::string_view bytes) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(bytes));
  VersionJson version;
  OSTREL_CHECK(read_version(doc.root(), version));
  return version;
}

lib::Status check_version_names(const VersionJson& version, std::string_view drop_id) {
  if (!paths::is_safe_name(version.id) || version.id != drop_id)
    return lib::fail(lib::CommandError::state(
        fmt::format("The details served for {} describe another version ({}) — refusing them.", drop_id, version.id)));
  if (version.logging && version.logging->client && !paths::is_safe_name(version.logging->client->file.id))
    return lib::fail(lib::CommandError::state(
        fmt::format("The details served for {} name an unsafe logging file ({}) — refusing them.", drop_id,
                    version.logging->client->file.id)));
  return {};
}

}  // namespace piston
