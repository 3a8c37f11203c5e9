#include "paths/data_folders.hpp"

#include "paths/paths.hpp"

namespace paths {

std::filesystem::path cache_dir() { return data_dir() / "cache"; }
std::filesystem::path java_dir() { return data_dir() / "java"; }
std::filesystem::path assets_dir() { return data_dir() / "assets"; }

}  // namespace paths
