// Relative paths from downloaded documents: whatever is accepted stays below the base folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/relative_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view path(reinterpret_cast<const char*>(data), size);
  auto parts = util::split_relative_path(path);
  if (!parts) return 0;
  if (parts->empty()) std::abort();  // would name the base folder itself
  for (std::string_view part : *parts) {
    if (part.empty() || part == "." || part == ".." || part.find_first_of("/\\") != std::string_view::npos)
      std::abort();
  }
  auto joined = util::join_relative("/base", path);
  if (!joined) std::abort();
  auto rel = joined->lexically_relative("/base");
  if (rel.empty() || *rel.begin() == "..") std::abort();
  return 0;
}
