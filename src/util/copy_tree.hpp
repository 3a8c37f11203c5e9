// Copies of files and folder trees that keep the files' write times.
#pragma once
#include <filesystem>

#include "core/result.hpp"

namespace util {

// Copies one regular file over `to` (replacing it, a link there included, never writing through
// it) and gives the copy the source's last-write time. A FIFO or device is refused, not opened.
lib::Status copy_file_keep_time(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a folder tree; a source that is a link copies nothing, links inside are skipped,
// existing files are replaced (a link in a file's place included). The first failure ends it;
// what was copied stays.
lib::Status copy_dir_tree(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace util
