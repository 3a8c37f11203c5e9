// The active account with a token good for more than 300 s, for the calls that act on it.
#pragma once
#include "auth/account.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace lib {
struct AppState;

// Loads the settings, then the active account, refreshing its token first when 300 s or less
// of it remain. No account signed in, or a refused refresh, is the error.
Task<Result<auth::Account>> active_account_fresh(AppState& state);

}  // namespace lib
