// The data folder and the paths built under it.
#pragma once
#include <filesystem>

namespace paths {

namespace fs = std::filesystem;

// Roaming application data: $XDG_DATA_HOME, else ~/.local/share.
fs::path roaming_app_data();
// Local application data: on Linux the same XDG data home.
fs::path local_app_data();
// The data folder "ostrel" under roaming application data, fixed for the process at first use.
const fs::path& data_dir();

}  // namespace paths
