// Which manifest entries the version list offers, and the manifest it reads: the cached copy
// while it is young, else the network, else the copy of any age.
#pragma once
#include <string_view>

#include "core/task.hpp"
#include "piston/manifest.hpp"

namespace http {
class Client;
}

namespace piston {

// A release whose id has two or three all-digit pieces, the first at least 26.
bool is_listed_release(std::string_view id, std::string_view type);

// The copy's age limit: younger than this many seconds answers without a request.
inline constexpr int kManifestFreshSeconds = 301;

lib::Task<lib::Result<VersionManifest>> cached_version_manifest(std::shared_ptr<http::Client> client);

}  // namespace piston
