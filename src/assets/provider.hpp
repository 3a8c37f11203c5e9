// The embedded web UI: a read-only table from absolute path to Brotli-compressed bytes, plus the
// script hashes of the policy. Safe to read from any thread.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assets {

struct PackedFile {
  std::string_view path;        // "/index.html"
  std::string_view compressed;  // one Brotli stream
};

class Provider {
 public:
  // The files built into the executable.
  static Provider embedded();
  // A provider over files given in memory (path, content), packed and hashed as the build does.
  static Provider from_files(const std::vector<std::pair<std::string, std::string>>& files);

  // The file's uncompressed bytes; nothing when the path is not in the table or does not decompress.
  std::optional<std::string> get(std::string_view path) const;
  bool contains(std::string_view path) const;
  // Every (path, compressed bytes) pair, sorted by path.
  const std::vector<PackedFile>& list() const { return files_; }
  // The sources to add to script-src for a page: the global list, then the page's own entries.
  std::vector<std::string> script_hashes(std::string_view page) const;

 private:
  Provider() = default;
  const PackedFile* find(std::string_view path) const;
  std::vector<PackedFile> files_;
  std::vector<std::string> global_hashes_;
  std::map<std::string, std::vector<std::string>, std::less<>> page_hashes_;
  std::shared_ptr<const std::vector<std::string>> owned_;  // bytes of a provider made in memory
};

// Decompresses one Brotli stream; nothing when it is damaged or truncated.
std::optional<std::string> brotli_decompress(std::string_view compressed);

}  // namespace assets
