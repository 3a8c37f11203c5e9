// The account commands of the page: sign_in, get_accounts, switch_account, sign_out.
#include <chrono>

#include "analytics/analytics.hpp"
#include "auth/auth.hpp"
#include "auth/store.hpp"
#include "commands/app_state.hpp"
#include "auth/commands.hpp"
#include "settings/file.hpp"

namespace auth {

namespace {

// Builds the reply from the profiles alone, so the tokens held in each Account stay out of it.
// active_id is always present, as null when no account is active.
util::json::Json account_list_json(const store::OnDisk& s) {
  util::json::Json list = util::json::Json::array();
  for (const Account& a : s.accounts) list.push_back(profile_json(a.profile));
  util::json::Json reply = util::json::Json::object();
  reply["accounts"] = std::move(list);
  reply["active_id"] = s.active ? util::json::Json(*s.active) : util::json::Json(nullptr);
  return reply;
}

lib::Result<McProfile> switch_job(lib::AppState& state, const std::string& id) {
  // Covers the load, the change and the save as one step, as in record_account and sign_out_job.
  auto lock = store::lock_for_update(state);
  OSTREL_TRY(store::OnDisk s, store::load());
  const Account* found = nullptr;
  for (const Account& a : s.accounts)
    if (a.profile.id == id) {
      found = &a;
      break;
    }
  // An unknown id fails before the save, so the stored active id stays as it was.
  if (!found) return lib::fail(lib::CommandError::state("No such account"));
  McProfile profile = found->profile;
  s.active = id;
  OSTREL_CHECK(store::save(s));
  return profile;
}

// Removes the account and picks a new active one if needed. An id that is not stored erases
// nothing and is no error: the unchanged list is written back and the sign-out succeeds.
lib::Status sign_out_job(lib::AppState& state, const std::string& id) {
  auto lock = store::lock_for_update(state);
  OSTREL_TRY(store::OnDisk s, store::load());
  std::erase_if(s.accounts, [&](const Account& a) { return a.profile.id == id; });
  // Only signing out the active account moves the active id, and it goes to the first one left:
  // with A, B and C stored and B active, signing out B makes A active, while signing out C leaves
  // B active.
  if (s.active && *s.active == id) {
    if (s.accounts.empty())
      s.active.reset();
    else
      s.active = s.accounts.front().profile.id;
  }
  // An empty list is stored as no file at all. The outcome is kept rather than returned at once,
  // so that the sweep below runs after a failure too and cannot change the result.
  lib::Status done = s.accounts.empty() ? store::remove_file() : store::save(s);
  store::sweep_temp_copies(false);
  return done;
}

}  // namespace

}  // namespace auth

namespace auth::cmd {

lib::Task<lib::CommandResult> sign_in(lib::CommandContext ctx) {
  auto loaded = co_await lib::run_blocking([] { return settings::load(); });
  // Failing here comes before the clock starts, so unreadable settings send no auth.login event.
  if (!loaded.ok()) co_return lib::fail(std::move(loaded).error());
  auto start = std::chrono::steady_clock::now();
  lib::AppState& state = *ctx.state;
  // The time measured includes the player's wait in the browser as well as the network steps.
  auto profile = co_await auth::sign_in(state, std::move(loaded).value());
  auto elapsed = std::chrono::steady_clock::now() - start;
  auto ms = elapsed.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();

  util::json::Json props = util::json::Json::object();
  props["ok"] = profile.ok();
  props["ms"] = static_cast<std::uint64_t>(ms);
  if (profile.ok()) {
    analytics::set_account(state.subsystem<analytics::Analytics>(), profile->id);
  } else {
    // Reads the error while profile still holds it; the return below moves it out, so the event
    // has to be sent first.
    props["err"] = analytics::error_kind(profile.error());
  }
  analytics::track(state.subsystem<analytics::Analytics>(), "auth.login", props);
  if (!profile.ok()) co_return lib::fail(std::move(profile).error());
  co_return lib::Reply(auth::profile_json(*profile));
}

lib::Task<lib::CommandResult> get_accounts(lib::CommandContext) {
  auto loaded = co_await lib::run_blocking([] { return auth::store::load(); });
  if (!loaded.ok()) co_return lib::fail(std::move(loaded).error());
  co_return lib::Reply(auth::account_list_json(*loaded));
}

lib::Task<lib::CommandResult> switch_account(lib::CommandContext ctx) {
  std::string id = ctx.args.str("id");
  lib::AppState* state = ctx.state;
  // The job holds its own copy of id, leaving this one usable for the analytics call after the job
  // has finished. state is a plain pointer, so the AppState must outlive the job.
  auto job = [state, id] { return auth::switch_job(*state, id); };
  auto switched = co_await lib::run_blocking(std::move(job));
  if (!switched.ok()) co_return lib::fail(std::move(switched).error());
  // Reached only once the switch has been saved, so a failed switch leaves the analytics account
  // alone.
  analytics::set_account(state->subsystem<analytics::Analytics>(), id);
  co_return lib::Reply(auth::profile_json(*switched));
}

lib::Task<lib::CommandResult> sign_out(lib::CommandContext ctx) {
  std::string id = ctx.args.str("id");
  lib::AppState* state = ctx.state;
  auto job = [state, id] { return auth::sign_out_job(*state, id); };
  auto done = co_await lib::run_blocking(std::move(job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  co_return lib::Reply();
}

// Ends the browser wait of the sign-in under way; that sign_in then fails with the cancellation.
lib::CommandResult cancel_sign_in(lib::CommandContext ctx) {
  // A second cancel gets the error below, because the first one already dropped the listener it
  // stopped.
  if (ctx.state->subsystem<auth::msa::PendingSignIn>().cancel()) return lib::Reply();
  return lib::fail(lib::CommandError::state("No sign-in is waiting for the browser."));
}

}  // namespace auth::cmd

namespace auth {

// The rows of this module's commands in the command table.
std::vector<lib::CommandRow> command_rows() {
  // The "id" keys must match what sign_out and switch_account read from ctx.args. cancel_sign_in
  // is the one inline body, as it returns its result directly and not as a task.
  return {
      {.name = "sign_in", .body = lib::TaskBody{&cmd::sign_in}},
      {.name = "cancel_sign_in", .body = lib::InlineBody{&cmd::cancel_sign_in}},
      {.name = "sign_out", .args = {{.key = "id", .type = lib::ArgType::string}}, .body = lib::TaskBody{&cmd::sign_out}},
      {.name = "switch_account", .args = {{.key = "id", .type = lib::ArgType::string}}, .body = lib::TaskBody{&cmd::switch_account}},
      {.name = "get_accounts", .body = lib::TaskBody{&cmd::get_accounts}},
  };
}

}  // namespace auth
