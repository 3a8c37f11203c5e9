/*
 * Names the gallery's cache folder and clears out entries last written more than 30 days before a
 * given time, returning how many were removed; an entry that can't be dated or removed is left and
 * not counted.
 */
#include <system_error>

#include "capes/capes.hpp"
#include "paths/data_folders.hpp"

namespace capes {

namespace fs = std::filesystem;

fs::path gallery_cache_dir() { return paths::cache_dir() / "cape-gallery"; }

std::size_t tidy_gallery_cache(fs::file_time_type now) {
  std::error_code ec;
  fs::directory_iterator it(gallery_cache_dir(), ec);
  if (ec) return 0;
  std::size_t removed = 0;
  for (const fs::directory_entry& e : it) {
    std::error_code tec;
    fs::file_time_type written = e.last_write_time(tec);
    // An entry dated after now is kept, since its age would be negative.
    if (tec || written > now) continue;
    // Whole seconds: 2,592,000.5 s old stays, 2,592,001 s goes.
    if (std::chrono::duration_cast<std::chrono::seconds>(now - written).count() <= 2'592'000) continue;
    std::error_code rec;
    if (fs::remove(e.path(), rec)) ++removed;
  }
  return removed;
}

}  // namespace capes
