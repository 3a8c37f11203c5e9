// Where the running bridge is announced. A file of its own: of this module ostrel-ipc needs only
// this and the challenge, never the server and the commands behind it.
#include <cstdlib>

#include "bridge/bridge.hpp"
#include "paths/paths.hpp"

namespace bridge {

namespace fs = std::filesystem;

fs::path bridge_file_path() {
  if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt && fs::path(rt).is_absolute())
    return fs::path(rt) / "ostrel" / "bridge.json";
  return paths::roaming_app_data() / "ostrel-run" / "bridge.json";
}

}  // namespace bridge
