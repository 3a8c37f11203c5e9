// The choice of one Fabric build of a Modrinth project for a game version, and the checks its
// file passes before the launcher keeps it as a pin: on the mod CDN, a safe file name, a real
// SHA-512 digest.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/client.hpp"
#include "core/result.hpp"
#include "core/task.hpp"
#include "modrinth/records.hpp"
#include "paths/drop_id.hpp"
#include "settings/record.hpp"

namespace modrinth {

struct FabricBuild {
  settings::ExtraPin pin;
  std::vector<std::string> required_ids;      // dependencies of type "required", in order
  std::vector<std::string> incompatible_ids;  // dependencies of type "incompatible", in order
  std::vector<std::string> dependency_ids;    // every dependency that names a project, in order

  bool operator==(const FabricBuild&) const = default;
};

// The version's primary file: the first marked primary, else the first; none without files.
const VersionFile* primary_file(const Version& version);

// The first version of type exactly "release", else the first version; none for an empty list.
const Version* first_release(const std::vector<Version>& versions);

// Checks the primary file and builds the pin. Refusals (kind state, `label` in place of {}):
//   "{} has a version without files", "{} serves files off-CDN — refusing",
//   "{} has an unsafe file name — refusing",
//   "{} lists a file without a valid SHA-512 digest — refusing".
lib::Result<FabricBuild> check_version_files(std::string_view label, const Version& version);

// Project ids of the dependencies whose type is exactly `type` and that name a project.
std::vector<std::string> dependency_ids_of_type(const std::vector<VersionDependency>& dependencies,
                                                std::string_view type);

// Fetches the project's Fabric versions for the game version and checks the first release (else
// the first version). None when the project has no such version; the request's error, or the
// check's refusal, otherwise. No other version is tried after a refusal.
lib::Task<lib::Result<std::optional<FabricBuild>>> pick_fabric_build(std::shared_ptr<http::Client> client,
                                                                     std::string project,
                                                                     paths::DropId game_version);

}  // namespace modrinth
