// Fetching the version manifest and keeping its compact copy in the cache folder.
#pragma once
#include <filesystem>
#include <memory>

#include "core/task.hpp"
#include "piston/manifest.hpp"

namespace http {
class Client;
}

namespace piston {

// The copy's place: <cache>/version_manifest_v2.json.
std::filesystem::path manifest_copy_path();

// GETs the manifest (with retries), reads it (a document that does not read is the HTTP
// client's decoding error), then refreshes the copy: written atomically when its bytes changed,
// otherwise only its modification time is set to now, so the copy's age is that of the last
// successful fetch. Nothing of the refresh is reported.
lib::Task<lib::Result<VersionManifest>> fetch_version_manifest(std::shared_ptr<http::Client> client);

// The refresh step alone (blocking): compare the copy with `bytes` (the serialized record), then
// write or touch. Failures are dropped.
void refresh_manifest_copy(const std::filesystem::path& path, const std::string& bytes);

}  // namespace piston
