/*
 * Picks a request's body limit by path: an exact match in the table wins, then the shell prefix
 * gets 64 KiB, and any other path gets 1 MiB.
 */
#include "bridge/guard.hpp"

namespace bridge {

std::size_t body_limit(std::string_view path) {
  constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;
  struct Row {
    std::string_view path;
    std::size_t limit;
  };
  static constexpr Row rows[] = {
      {"/ipc/screenshot_save_edit", 64 * MiB},
      {"/ipc/cape_upload", 8 * MiB},
      {"/ipc/cape_save_png", 8 * MiB},
      {"/ipc/skin_import", 2 * MiB},
      {"/ipc/set_settings", 4 * MiB},
  };
  for (const auto& r : rows)
    if (path == r.path) return r.limit;
  if (path.rfind("/__shell/", 0) == 0) return 64 * KiB;
  return 1 * MiB;
}

}  // namespace bridge
