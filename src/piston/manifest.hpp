// The publisher's version manifest: every game version with the address and digest of its
// description, and the newest release and snapshot.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace piston {

struct LatestPointer {
  std::string release;
  std::string snapshot;
};

struct ManifestEntry {
  std::string id;
  std::string type;
  std::string url;
  std::string sha1;
  std::string release_time;  // as served, never parsed
  std::uint8_t compliance_level = 0;
};

struct VersionManifest {
  LatestPointer latest;
  std::vector<ManifestEntry> versions;  // in the order served
};

// Reads a manifest document; the reader's error (kind json) when it is not one.
lib::Result<VersionManifest> parse_version_manifest(std::string_view bytes);
// The cached copy's form: compact JSON with the records' keys only, in their fixed order.
std::string serialize_version_manifest(const VersionManifest& manifest);
// The first entry whose id equals `id` byte for byte.
const ManifestEntry* find_manifest_entry(const VersionManifest& manifest, std::string_view id);

}  // namespace piston
