/*
 * Joins fixed folder names to data_dir(); a call to one of these may be the first use of
 * data_dir() and so fix it for the process, which is why they must wait for run_rebrand_moves().
 */
#include "paths/data_folders.hpp"

#include "paths/paths.hpp"

namespace paths {

std::filesystem::path cache_dir() { return data_dir() / "cache"; }
std::filesystem::path java_dir() { return data_dir() / "java"; }
std::filesystem::path assets_dir() { return data_dir() / "assets"; }
std::filesystem::path libraries_dir() { return data_dir() / "libraries"; }
std::filesystem::path versions_dir() { return data_dir() / "versions"; }

}  // namespace paths
