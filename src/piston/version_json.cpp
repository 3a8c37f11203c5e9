/*
 * Turns a version description into nested records and checks the names in it that matter for
 * paths. The field tables build on one another: the version's table names members whose own
 * tables, or explicitly given reader functions, handle the nested values. Parsing and name
 * checking are separate steps, so a parsed description has not yet had its names checked; a caller
 * must run the check before building paths from them.
 */
#include "piston/version_json.hpp"

#include <fmt/format.h>

#include "paths/safe_name.hpp"
#include "util/record.hpp"

namespace piston {

using util::json::Value;
using util::record::field;
using util::record::required;

// The total size is not required; when the key is absent the member stays 0, which cannot be told
// from a served 0.
constexpr auto record_table(const AssetIndexRef*) {
  return util::record::table<AssetIndexRef>("AssetIndexRef",  //
                                            field("id", &AssetIndexRef::id, required),
                                            field("sha1", &AssetIndexRef::sha1, required),
                                            field("url", &AssetIndexRef::url, required),
                                            field("totalSize", &AssetIndexRef::total_size));
}

// Artifacts have no table here, so `read_artifact` is passed as the field's reader. A description
// without a client download fails, one without a server download reads with `server` empty.
constexpr auto record_table(const Downloads*) {
  return util::record::table<Downloads>("Downloads",  //
                                        field<read_artifact>("client", &Downloads::client, required),
                                        field<read_artifact>("server", &Downloads::server));
}

constexpr auto record_table(const JavaVersionRef*) {
  return util::record::table<JavaVersionRef>("JavaVersionRef",  //
                                             field("component", &JavaVersionRef::component, required),
                                             field("majorVersion", &JavaVersionRef::major_version, required));
}

constexpr auto record_table(const LoggingFile*) {
  return util::record::table<LoggingFile>("LoggingFile",  //
                                          field("id", &LoggingFile::id, required),
                                          field("sha1", &LoggingFile::sha1, required),
                                          field("size", &LoggingFile::size, required),
                                          field("url", &LoggingFile::url, required));
}

// Once a client logging entry is present, both its argument and its whole file record are
// required, so code that finds the entry can use them without further presence tests.
constexpr auto record_table(const LoggingClient*) {
  return util::record::table<LoggingClient>("LoggingClient",  //
                                            field("argument", &LoggingClient::argument, required),
                                            field("file", &LoggingClient::file, required));
}

constexpr auto record_table(const Logging*) {
  return util::record::table<Logging>("Logging", field("client", &Logging::client));
}

// Arguments and libraries go through their own reader functions instead of the generic one. `type`
// and `logging` may be left out, giving an empty string and an empty optional.
constexpr auto record_table(const VersionJson*) {
  return util::record::table<VersionJson>("VersionJson",  //
                                          field("id", &VersionJson::id, required),
                                          field("mainClass", &VersionJson::main_class, required),
                                          field("type", &VersionJson::type),
                                          field<read_arguments>("arguments", &VersionJson::arguments, required),
                                          field("assetIndex", &VersionJson::asset_index, required),
                                          field("assets", &VersionJson::assets, required),
                                          field("downloads", &VersionJson::downloads, required),
                                          field<read_libraries>("libraries", &VersionJson::libraries, required),
                                          field("javaVersion", &VersionJson::java_version, required),
                                          field("logging", &VersionJson::logging));
}

lib::Result<VersionJson> parse_version_json(std::string_view bytes) {
  return util::record::parse<VersionJson>(bytes);
}

// Both failures are reported as state errors, and the first one found ends the check.
lib::Status check_version_names(const VersionJson& version, std::string_view drop_id) {
  // Two separate conditions: the name must be usable as a path component, and it must equal the id
  // asked for. A description with id "26.2" fetched for "26.1" is refused although the name itself
  // is fine.
  if (!paths::is_safe_name(version.id) || version.id != drop_id)
    return lib::fail(lib::CommandError::state(
        fmt::format("The details served for {} describe another version ({}) — refusing them.", drop_id, version.id)));
  // Logging is optional at two levels, so both are tested before the file id is reached; a
  // description without a logging client passes.
  if (version.logging && version.logging->client && !paths::is_safe_name(version.logging->client->file.id))
    return lib::fail(lib::CommandError::state(
        fmt::format("The details served for {} name an unsafe logging file ({}) — refusing them.", drop_id,
                    version.logging->client->file.id)));
  return {};
}

}  // namespace piston
