// The launcher's updater: asks the manifest endpoints in order for a release newer than the
// running one, downloads its package with a callback per piece received, and checks the
// package's minisign signature, whose trusted comment must name the package file and version.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "core/task.hpp"
#include "update/manifest.hpp"

namespace http {
class Client;
}

namespace update {

// The largest package the launcher accepts.
inline constexpr std::uint64_t max_package_bytes = 512ull * 1024 * 1024;
inline constexpr std::uint64_t max_manifest_bytes = 1024 * 1024;

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;           // minisign public key; empty: updates cannot be verified
  std::string current_version;  // the running launcher's
  std::string platform;         // the manifest's platform key
};

// The built-in configuration: the two endpoints, the key and the version of this build.
UpdaterConfig built_in_config();
std::vector<std::string> built_in_endpoints();
const char* built_in_pubkey();
const char* running_version();

// "Updater unavailable" faults: no endpoint, a version that does not parse.
lib::Status check_config(const UpdaterConfig& config);

// The newer release, nothing when the newest is not newer; a description of the fault when no
// endpoint gave a valid manifest.
lib::Task<lib::Result<std::optional<Manifest>>> check(std::shared_ptr<http::Client> client, UpdaterConfig config);

// Called for every piece: (length of the piece, announced total or nothing).
using OnPiece = std::function<void(std::uint64_t, std::optional<std::uint64_t>)>;

// The package's bytes: one GET with "Accept: application/octet-stream"; a status outside 2xx,
// a failed body or a package above the cap fails with a description.
lib::Task<lib::Result<std::string>> download(std::shared_ptr<http::Client> client, std::string url, OnPiece on_piece);

// The signature check of a downloaded package: the key of the configuration, a valid signature,
// and a trusted comment holding "file:<last part of the URL>" and "version:<manifest version>"
// for a version newer than the running one.
lib::Status verify_package(const UpdaterConfig& config, const Manifest& manifest, std::string_view package);

// "404 Not Found", or the number and "<unknown status code>".
std::string status_text(int status);

}  // namespace update
