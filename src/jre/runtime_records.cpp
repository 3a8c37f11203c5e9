/*
 * Maps the JSON of the runtime index and of a component manifest onto the structs. A record_table
 * overload describes one struct by its JSON names and members, and the two parse functions hand
 * the bytes to the shared record reader, which works from these tables.
 */
#include "jre/runtime_records.hpp"

#include "util/record.hpp"

namespace jre {

using util::record::field;
using util::record::required;

// The pointer parameter is unnamed and carries no data; its type alone selects the overload.
constexpr auto record_table(const ManifestRef*) {
  return util::record::table<ManifestRef>("ManifestRef",  //
                                          field("sha1", &ManifestRef::sha1, required),
                                          field("url", &ManifestRef::url, required));
}

constexpr auto record_table(const RuntimeEntry*) {
  return util::record::table<RuntimeEntry>("RuntimeEntry", field("manifest", &RuntimeEntry::manifest, required));
}

constexpr auto record_table(const RawDownload*) {
  return util::record::table<RawDownload>("RawDownload",  //
                                          field("sha1", &RawDownload::sha1, required),
                                          field("size", &RawDownload::size, required),
                                          field("url", &RawDownload::url, required));
}

constexpr auto record_table(const RuntimeDownloads*) {
  return util::record::table<RuntimeDownloads>("RuntimeDownloads", field("raw", &RuntimeDownloads::raw, required));
}

// "downloads" may be left out, but null there is a wrong type.
constexpr auto record_table(const RuntimeFile*) {
  return util::record::table<RuntimeFile>(
      "RuntimeFile",  //
      field("type", &RuntimeFile::type, required),
      field<util::record::read_present<RuntimeDownloads>>("downloads", &RuntimeFile::downloads),
      field("executable", &RuntimeFile::executable));
}

// With "files" required, an empty JSON object is an error and not a manifest without files.
constexpr auto record_table(const RuntimeManifest*) {
  return util::record::table<RuntimeManifest>("RuntimeManifest", field("files", &RuntimeManifest::files, required));
}

// The index is nested standard maps and vectors, so it has no table here; the tables begin at
// RuntimeEntry.
lib::Result<RuntimeIndex> parse_runtime_index(std::string_view bytes) {
  return util::record::parse<RuntimeIndex>(bytes);
}

lib::Result<RuntimeManifest> parse_runtime_manifest(std::string_view bytes) {
  return util::record::parse<RuntimeManifest>(bytes);
}

}  // namespace jre
