/*
 * Picks one version out of a project's list and turns its file into a pin. pick_fabric_build
 * fetches the list, first_release chooses from it, and check_version_files vets the chosen
 * version's primary file and gathers its dependency ids. The two choosing functions return
 * pointers into the data they were given, so that data must outlive their use.
 */
#include "modrinth/build_choice.hpp"

#include <fmt/format.h>

#include "modrinth/address.hpp"
#include "modrinth/api.hpp"
#include "paths/safe_name.hpp"
#include "util/digest.hpp"

namespace modrinth {

namespace {

// Lowers only A to F, which is enough for a hex digest: "9AF0" becomes "9af0".
std::string lower_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

const VersionFile* primary_file(const Version& version) {
  for (const VersionFile& f : version.files)
    if (f.primary) return &f;
  return version.files.empty() ? nullptr : &version.files.front();
}

// List order decides among equals: beta, release, release gives the second entry, while beta,
// alpha gives the beta.
const Version* first_release(const std::vector<Version>& versions) {
  for (const Version& v : versions)
    if (v.version_type == "release") return &v;
  return versions.empty() ? nullptr : &versions.front();
}

// The checks run in order and the first failure names the refusal; nothing is copied into a build
// until all have passed.
lib::Result<FabricBuild> check_version_files(std::string_view label, const Version& version) {
  const VersionFile* file = primary_file(version);
  if (!file) return lib::fail(lib::CommandError::state(fmt::format("{} has a version without files", label)));
  // The prefix ends in a slash, so a longer host name that merely begins the same way does not
  // match.
  if (!std::string_view(file->url).starts_with(CDN_PREFIX))
    return lib::fail(lib::CommandError::state(fmt::format("{} serves files off-CDN — refusing", label)));
  if (!paths::is_safe_name(file->filename))
    return lib::fail(lib::CommandError::state(fmt::format("{} has an unsafe file name — refusing", label)));
  // A digest that is not one could never verify: every download of the pin would fail.
  if (!util::is_hex(file->hashes.sha512, 128))
    return lib::fail(lib::CommandError::state(
        fmt::format("{} lists a file without a valid SHA-512 digest — refusing", label)));

  FabricBuild build;
  build.pin.url = file->url;
  build.pin.sha512 = lower_ascii(file->hashes.sha512);
  build.pin.version_number = version.version_number;
  build.pin.size = file->size;
  build.pin.channel = version.version_type;
  build.pin.filename = file->filename;
  build.required_ids = dependency_ids_of_type(version.dependencies, "required");
  build.incompatible_ids = dependency_ids_of_type(version.dependencies, "incompatible");
  // Every type counts here, so a required project's id appears both in this list and in
  // required_ids.
  for (const VersionDependency& d : version.dependencies)
    if (d.project_id) build.dependency_ids.push_back(*d.project_id);
  return build;
}

// Order and repeats are kept as listed; a dependency without a project id is skipped.
std::vector<std::string> dependency_ids_of_type(const std::vector<VersionDependency>& dependencies,
                                                std::string_view type) {
  std::vector<std::string> ids;
  for (const VersionDependency& d : dependencies)
    if (d.dependency_type == type && d.project_id) ids.push_back(*d.project_id);
  return ids;
}

lib::Task<lib::Result<std::optional<FabricBuild>>> pick_fabric_build(std::shared_ptr<http::Client> client,
                                                                     std::string project,
                                                                     paths::DropId game_version) {
  lib::Result<std::vector<Version>> versions = co_await get_project_versions(client, project, game_version);
  if (!versions.ok()) co_return lib::fail(std::move(versions).error());
  // The pointer refers into the fetched list, which therefore stays alive until the check below is
  // done.
  const Version* chosen = first_release(*versions);
  // An empty optional is a success meaning that no version exists, distinct from the errors
  // returned above and below.
  if (!chosen) co_return std::optional<FabricBuild>{};
  lib::Result<FabricBuild> build = check_version_files(project, *chosen);
  if (!build.ok()) co_return lib::fail(std::move(build).error());
  co_return std::optional<FabricBuild>(std::move(*build));
}

}  // namespace modrinth
