/*
 * Ties the manifest records to their JSON keys and offers reading, writing and lookup on top. Each
 * record has one field table, and both the parser and the serializer work from these tables, so a
 * key changed here changes what is read and what is cached together. The pointer parameter of each
 * table function is never used as a value; its type alone selects the overload for a record.
 */
#include "piston/manifest.hpp"

#include "util/record.hpp"

namespace piston {

using util::record::field;
using util::record::required;

// Table order is also the order the cached copy is written in.
constexpr auto record_table(const LatestPointer*) {
  return util::record::table<LatestPointer>("LatestPointer",  //
                                            field("release", &LatestPointer::release, required),
                                            field("snapshot", &LatestPointer::snapshot, required));
}

// The compliance level is the one key not marked required; an entry without it keeps the member's
// default of 0.
constexpr auto record_table(const ManifestEntry*) {
  return util::record::table<ManifestEntry>("ManifestEntry",  //
                                            field("id", &ManifestEntry::id, required),
                                            field("type", &ManifestEntry::type, required),
                                            field("url", &ManifestEntry::url, required),
                                            field("sha1", &ManifestEntry::sha1, required),
                                            field("releaseTime", &ManifestEntry::release_time, required),
                                            field("complianceLevel", &ManifestEntry::compliance_level));
}

constexpr auto record_table(const VersionManifest*) {
  return util::record::table<VersionManifest>("VersionManifest",  //
                                              field("latest", &VersionManifest::latest, required),
                                              field("versions", &VersionManifest::versions, required));
}

lib::Result<VersionManifest> parse_version_manifest(std::string_view bytes) {
  return util::record::parse<VersionManifest>(bytes);
}

std::string serialize_version_manifest(const VersionManifest& manifest) {
  return util::json::dump_compact(util::record::write(manifest));
}

// The result points into `manifest.versions`, so it is valid only while that manifest lives and
// its vector is unchanged. An unknown id gives nullptr.
const ManifestEntry* find_manifest_entry(const VersionManifest& manifest, std::string_view id) {
  for (const ManifestEntry& e : manifest.versions)
    if (e.id == id) return &e;
  return nullptr;
}

}  // namespace piston
