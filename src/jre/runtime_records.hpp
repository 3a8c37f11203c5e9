// The publisher's Java runtime index and the manifest of one runtime component.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.hpp"

namespace jre {

struct ManifestRef {
  std::string sha1;  // digest of the component manifest; the manifest is checked against it
  std::string url;
};

struct RuntimeEntry {
  ManifestRef manifest;
};

// Platform -> component -> entries. A key given twice keeps its last value.
using RuntimeIndex = std::map<std::string, std::map<std::string, std::vector<RuntimeEntry>>>;

struct RawDownload {
  std::string sha1;
  std::uint64_t size = 0;
  std::string url;
};

struct RuntimeDownloads {
  RawDownload raw;
};

struct RuntimeFile {
  std::string type;  // "directory", "file", or anything else (ignored)
  std::optional<RuntimeDownloads> downloads;
  bool executable = false;  // the file is a program (gets its executable bits where that matters)
};

struct RuntimeManifest {
  std::unordered_map<std::string, RuntimeFile> files;  // relative path -> entry; last one wins
};

// Kind json with the reader's text when the bytes are not such a document.
lib::Result<RuntimeIndex> parse_runtime_index(std::string_view bytes);
lib::Result<RuntimeManifest> parse_runtime_manifest(std::string_view bytes);

}  // namespace jre
