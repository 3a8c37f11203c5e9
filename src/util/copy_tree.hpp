// Copies of files and folder trees that keep the files' write times.
#pragma once
#include <filesystem>

#include "core/result.hpp"

namespace util {

// Copies one file over `to` (replacing it) and gives the copy the source's last-write time.
lib::Status copy_file_keep_time(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a folder tree; a source that is a link copies nothing, links inside are skipped,
// existing files are replaced. The first failure ends it; what was copied stays.
lib::Status copy_dir_tree(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace util
