// The listing of every owned screenshots folder, newest first, and the record it returns.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/json.hpp"

namespace screenshots {

struct ScreenshotEntry {
  std::string path;
  std::string name;
  std::string drop_id;
  std::uint64_t size = 0;
  std::uint64_t modified = 0;
};

// {"path","name","drop_id","size","modified"} in that order; size and modified as integers.
util::json::Json to_json(const ScreenshotEntry& e);

// Thumbnails last written more than this many whole seconds ago are deleted by each listing.
inline constexpr std::int64_t kThumbMaxAge = 2'592'000;

// Prunes the preview cache, then lists the *.png plain files of the drop's folder (or of every
// drop's) without descending, once per file (by canonical path), sorted by modified descending
// and then name descending byte-wise (stable). Names that are not valid UTF-8 are left out: the
// page could not send such a path back. Never fails.
std::vector<ScreenshotEntry> list_screenshots(const std::optional<std::string>& drop);

// Sorts as the listing does.
void sort_entries(std::vector<ScreenshotEntry>& entries);

}  // namespace screenshots
