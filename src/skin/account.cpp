/*
 * Chains two awaited steps: the settings load goes through run_blocking, then its result moves
 * into auth::fresh_active_account, which is not reached when loading fails.
 */
#include "skin/account.hpp"

#include "auth/auth.hpp"
#include "settings/file.hpp"
#include "core/runtime.hpp"

namespace lib {

Task<Result<auth::Account>> active_account_fresh(AppState& state) {
  auto load_job = [] { return settings::load(); };
  auto loaded = co_await run_blocking(std::move(load_job));
  if (!loaded.ok()) co_return fail(std::move(loaded).error());
  co_return co_await auth::fresh_active_account(state, std::move(*loaded));
}

}  // namespace lib
