// Folders of the data folder that the game's files live in. Each only builds its path: nothing
// is created and nothing fails once the data folder is known.
#pragma once
#include <filesystem>

namespace paths {

// <data>/cache: the manifest copy, version descriptions, runtime manifests, loader profiles.
std::filesystem::path cache_dir();
// <data>/java: one folder per Java runtime component.
std::filesystem::path java_dir();
// <data>/assets: the asset store ("indexes" and "objects").
std::filesystem::path assets_dir();
// <data>/libraries: the shared library files.
std::filesystem::path libraries_dir();
// <data>/versions: the shared game version files (client jars, logging configurations).
std::filesystem::path versions_dir();

}  // namespace paths
