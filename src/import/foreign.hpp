// Reading the files of other programs: JSON with limits on size and nesting, display text of
// paths, and a lock file for a file several writers share.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace import {

namespace fs = std::filesystem;

inline constexpr std::uint64_t foreign_json_cap = 16 * 1024 * 1024;
inline constexpr unsigned foreign_json_depth = 64;

// The JSON of another program's file (std::map objects: keys in byte order), or nothing when the
// text is longer than 16 MiB, nests deeper than 64 or does not parse.
std::optional<nlohmann::json> parse_foreign_json(std::string_view text);
std::optional<nlohmann::json> read_foreign_json(const fs::path& file);

// Text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);
inline std::string display_path(const fs::path& p) { return lossy_utf8(p.native()); }

// An exclusive lock on "<dir>/.<name>.lock" beside a shared file, held until destroyed. Writers
// of the same file in this process or another take turns on it.
class FileLock {
 public:
  explicit FileLock(const fs::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace import
