// File helpers: whole-file reads and atomic replacement (temp file in the same folder, then rename).
#pragma once
#include <chrono>
#include <cstdint>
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
// True for a name of the form unique_temp_path gives: ".", a name, ".", 12 lower-case hex
// digits, ".tmp".
bool is_own_temp_name(std::string_view name);
// Removes the temp files of unique_temp_path's form directly in `dir` that a writer killed
// mid-save left: only regular files of this user, never through a link, last changed before
// `before` (files of writers that run now are newer). Returns how many were removed.
std::size_t sweep_own_temps(const fs::path& dir, std::chrono::system_clock::time_point before);
// Removes the temp copies beside `path` that writers killed mid-save left (".{name}.*.tmp"),
// only those last changed at least `min_age` ago when given. Returns how many were removed.
std::size_t remove_temp_copies(const fs::path& path, std::optional<std::chrono::seconds> min_age = std::nullopt);
// A file opened for reading only when it is a regular file: the open never waits (a FIFO or a
// device under the name is refused, not waited on) and the kind is checked on the open file.
class RegularFile {
 public:
  // `follow_link` false refuses a symbolic link at the last part of the path.
  static lib::Result<RegularFile> open(const fs::path& path, bool follow_link = true);
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }
  // The rest of the file from the current offset.
  lib::Result<std::string> read_all();

 private:
  explicit RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Copies the regular file `from` over `to`: the bytes go to a temp file beside `to`, which is
// then renamed over it, so a link at `to` is replaced, never written through, and a reader of
// `to` sees the old file or the whole new one. The source is opened as a RegularFile.
struct CopyOptions {
  bool follow_source_link = true;
  bool keep_time = false;  // the copy gets the source's last-write time
};
lib::Status copy_regular_file(const fs::path& from, const fs::path& to, CopyOptions options = {});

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
