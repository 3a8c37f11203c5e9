// File helpers: whole-file reads and atomic replacement (temp file in the same folder, then rename).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "lib/result.hpp"

namespace util {

namespace fs = std::filesystem;

// Reads a whole file; the io kind when it cannot be read.
lib::Result<std::string> read_file(const fs::path& path);
// Writes bytes to a unique temp file beside `path`, flushes it, then renames it over `path`.
// Creates missing parent folders. A failure leaves the old file untouched.
lib::Status write_file_atomic(const fs::path& path, std::string_view bytes);
// A temp name beside `path` that no other writer uses (".{name}.{random}.tmp").
fs::path unique_temp_path(const fs::path& path);
// The io error for a failed operation, with the system's description.
lib::CommandError io_error(const std::error_code& ec);
lib::CommandError io_error_errno(int err);

}  // namespace util
