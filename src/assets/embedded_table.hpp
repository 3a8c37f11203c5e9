// The file table that the build writes from the web UI's files (see embed_tool.cpp).
#pragma once
#include <cstddef>

namespace assets::generated {

struct TableFile {
  const char* path;  // absolute, "/" separated: "/index.html"
  const unsigned char* data;  // one Brotli stream
  std::size_t compressed_size;
  std::size_t size;
};

struct TablePageHash {
  const char* page;    // "/index.html"
  const char* source;  // "'sha256-...'"
};

// Sorted by path.
extern const TableFile files[];
extern const std::size_t file_count;
extern const char* const global_hashes[];
extern const std::size_t global_hash_count;
extern const TablePageHash page_hashes[];
extern const std::size_t page_hash_count;

}  // namespace assets::generated
