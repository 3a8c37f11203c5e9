// Installing a verified package on Linux: the package is the launcher's executable; it replaces
// the running one atomically (a temp file beside it, renamed over it) and the process re-executes
// itself.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace update {

// Writes `package` beside `executable` (mode 0755), flushes it and renames it over the file.
lib::Status replace_executable(const std::filesystem::path& executable, std::string_view package);
// Replaces this process with `executable` run with `argv`; returns only when that fails.
lib::CommandError restart(const std::filesystem::path& executable, const std::vector<std::string>& argv);
// The running executable (/proc/self/exe) and this process's arguments.
std::filesystem::path own_executable();
std::vector<std::string> own_arguments();

}  // namespace update
