// The bodies of cape_status, cape_share and cape_remove.
#pragma once
#include "core/result.hpp"
#include "core/task.hpp"
#include "util/json.hpp"

namespace lib {
struct AppState;
}

namespace capes {

// {"png": Base64 or null, "shared": true, false or null}.
lib::Task<lib::Result<util::json::Json>> cape_status(lib::AppState& state);
lib::Task<lib::Result<bool>> cape_share(lib::AppState& state, bool value);
lib::Task<lib::Status> cape_remove(lib::AppState& state);

}  // namespace capes
