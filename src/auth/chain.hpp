// The inside of the sign-in chain, shared by the fresh sign-in and the refresh.
#pragma once
#include <memory>
#include <string>

#include "auth/account.hpp"
#include "auth/xbox.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace lib {
struct AppState;
}

namespace auth::chain {

struct Session {
  McProfile profile;
  xbox::McTokens minecraft;
};

// Xbox Live, XSTS, Minecraft login and profile, one after the other.
lib::Task<lib::Result<Session>> run(std::shared_ptr<http::Client> client, std::string msa_access_token);

// How a finished chain goes into the store.
enum class Merge {
  sign_in,  // replace the same profile in place or append it, and make it active; a store that
            // cannot be opened is kept as accounts.dat.bak and replaced
  refresh,  // replace the stored record of the profile; the active id stays; a record that is
            // no longer stored (signed out meanwhile) is not brought back
};

// Blocking: the load, merge and save under the store lock. The account as stored.
lib::Result<Account> record_account(lib::AppState& state, Account account, Merge merge);

// record_account as a job on the blocking pool.
lib::Task<lib::Result<Account>> record_account_async(lib::AppState& state, Account account, Merge merge);

inline constexpr std::string_view STORE_LOST = "Account store lost during refresh";

}  // namespace auth::chain
