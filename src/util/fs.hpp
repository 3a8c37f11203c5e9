// File helpers: whole-file reads and atomic replacement (temp file in the same folder, then rename).
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace util {

namespace fs = std::filesystem;

// Reads a whole file; the io kind when it cannot be read.
lib::Result<std::string> read_file(const fs::path& path);
// Writes bytes to a unique temp file beside `path`, flushes it, then renames it over `path`.
// Creates missing parent folders. A failure leaves the old file untouched. The temp file is made
// with `mode` from the start (secrets: 0600), so no copy is ever readable by more than the file.
lib::Status write_file_atomic(const fs::path& path, std::string_view bytes, unsigned mode = 0644);
// A temp name beside `path` that no other writer uses (".{name}.{random}.tmp").
fs::path unique_temp_path(const fs::path& path);
// Removes the temp copies beside `path` that writers killed mid-save left (".{name}.*.tmp"),
// only those last changed at least `min_age` ago when given. Returns how many were removed.
std::size_t remove_temp_copies(const fs::path& path, std::optional<std::chrono::seconds> min_age = std::nullopt);
// Creates `dir` (and its parents) and leaves it open to its owner only (0700): a folder of ours
// that others could open is narrowed. A symbolic link or another user's folder is left as it is.
void make_private_dir(const fs::path& dir);
// Takes the group and other bits off a regular file of ours (0644 becomes 0600): player data
// written before it was kept private. Anything else is left as it is.
void make_private_file(const fs::path& file);
// The io error for a failed operation, with the system's description.
lib::CommandError io_error(const std::error_code& ec);
lib::CommandError io_error_errno(int err);

}  // namespace util
