// The Xbox Live, XSTS and Minecraft services chain and the recording of its account.
#include "auth/chain.hpp"

#include "auth/auth.hpp"
#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "platform/opener.hpp"
#include "settings/record.hpp"

namespace auth {

namespace chain {

// Each step feeds the next, and the first failure ends the chain with its own error. Two values
// come from the first answer: its token goes to the XSTS step and its uhs to the Minecraft login,
// so xbl must stay intact until both have run.
lib::Task<lib::Result<Session>> run(std::shared_ptr<http::Client> client, std::string msa_access_token) {
  auto xbl = co_await xbox::xbl_authenticate(client, std::move(msa_access_token));
  if (!xbl.ok()) co_return lib::fail(std::move(xbl).error());
  auto xsts = co_await xbox::xsts_authorize(client, xbl->token);
  if (!xsts.ok()) co_return lib::fail(std::move(xsts).error());
  auto mc = co_await xbox::minecraft_login(client, xbl->uhs, std::move(xsts).value());
  if (!mc.ok()) co_return lib::fail(std::move(mc).error());
  auto profile = co_await xbox::fetch_profile(client, mc->access_token);
  if (!profile.ok()) co_return lib::fail(std::move(profile).error());
  // mc may be moved from only now, since fetch_profile needed its access token.
  co_return Session{std::move(profile).value(), std::move(mc).value()};
}

lib::Result<Account> record_account(lib::AppState& state, Account account, Merge merge) {
  // Held until the function returns, so no other holder of this lock can save between the load and
  // the save here and have its change overwritten.
  auto lock = store::lock_for_update(state);
  OSTREL_TRY(store::OnDisk s, merge == Merge::sign_in ? store::load_replacing_unusable() : store::load());
  Account* existing = nullptr;
  for (Account& a : s.accounts)
    if (a.profile.id == account.profile.id) {
      // Points into s.accounts, so the vector must not grow while it is in use; the append below
      // runs only when nothing was found.
      existing = &a;
      break;
    }
  if (merge == Merge::refresh) {
    // Returns before the save, so a refresh that finds no record writes nothing.
    if (!existing) return lib::fail(lib::CommandError::auth(std::string(STORE_LOST)));
    *existing = account;
  } else {
    s.active = account.profile.id;
    if (existing)
      *existing = account;
    else
      s.accounts.push_back(account);
  }
  OSTREL_CHECK(store::save(s));
  return account;
}

lib::Task<lib::Result<Account>> record_account_async(lib::AppState& state, Account account, Merge merge) {
  std::string sentence = "Couldn't read your saved accounts — try again.";
  std::string tag = "account store";
  // The job moves its captured account out, which is why it is mutable and good for one run only.
  // state is captured by reference and must outlive the job.
  auto job = [&state, account = std::move(account), merge]() mutable {
    return record_account(state, std::move(account), merge);
  };
  auto saved = co_await lib::run_blocking_with(std::move(sentence), std::move(tag), std::move(job));
  co_return saved;
}

}  // namespace chain

lib::Task<lib::Result<McProfile>> complete_sign_in(lib::AppState& state, msa::MsaTokens tokens) {
  auto session = co_await chain::run(state.http_client, std::move(tokens.access_token));
  if (!session.ok()) co_return lib::fail(std::move(session).error());
  // The lifetime in seconds becomes an absolute time here: at 1000 with expires_in 86400, the
  // stored expiry is 87400. Of the Microsoft tokens only the refresh token is stored.
  Account account{std::move(tokens.refresh_token), std::move(session->minecraft.access_token),
                  expiry_after(unix_now(), session->minecraft.expires_in), session->profile};
  auto saved = co_await chain::record_account_async(state, std::move(account), chain::Merge::sign_in);
  if (!saved.ok()) co_return lib::fail(std::move(saved).error());
  co_return std::move(saved->profile);
}

lib::Task<lib::Result<McProfile>> sign_in(lib::AppState& state, settings::Settings settings) {
  std::string id = msa::client_id(settings);
  // Passing the AppState's PendingSignIn registers the browser wait where cancel_sign_in looks for
  // it.
  auto tokens = co_await msa::sign_in_interactive(state.http_client, std::move(id), state.subsystem<platform::Opener>(),
                                                &state.subsystem<msa::PendingSignIn>());
  if (!tokens.ok()) co_return lib::fail(std::move(tokens).error());
  auto profile = co_await complete_sign_in(state, std::move(tokens).value());
  co_return profile;
}

}  // namespace auth
