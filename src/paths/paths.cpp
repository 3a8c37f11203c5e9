#include "paths/paths.hpp"

#include <cstdlib>

namespace paths {

fs::path roaming_app_data() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute()) return fs::path(x);
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local" / "share";
}

fs::path local_app_data() { return roaming_app_data(); }

const fs::path& data_dir() {
  static const fs::path dir = roaming_app_data() / "ostrel";
  return dir;
}

}  // namespace paths
