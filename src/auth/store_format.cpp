// The JSON inside accounts.dat: what is written, and the wider form that is read.
#include "auth/store.hpp"

#include "auth/decode.hpp"
#include "util/record.hpp"

namespace auth {

constexpr auto record_table(const Account*) {
  using util::record::field;
  using util::record::required;
  return util::record::table<Account>("Account",  //
                                      field("msa_refresh_token", &Account::msa_refresh_token, required),
                                      field("mc_access_token", &Account::mc_access_token, required),
                                      field("mc_token_expires_at", &Account::mc_token_expires_at, required),
                                      field<read_profile, profile_json>("profile", &Account::profile, required));
}

}  // namespace auth

namespace auth::store {

namespace {

namespace json = util::json;
using util::record::field;

// What a store file may hold: the written form, and the single "account" of older files.
struct StoreForm {
  std::vector<Account> accounts;
  std::optional<std::string> active;
  std::optional<Account> account;
};

constexpr auto record_table(const StoreForm*) {
  return util::record::table<StoreForm>("OnDisk",  //
                                        field("accounts", &StoreForm::accounts),
                                        field("active", &StoreForm::active),
                                        field("account", &StoreForm::account));
}

lib::Result<OnDisk> read_store(std::string_view text);

}  // namespace

lib::Result<OnDisk> parse_store(std::string_view text) {
  auto parsed = read_store(text);
  if (parsed.ok()) return parsed;
  // The reader may quote the text it stopped at, which can be part of a token.
  return lib::fail(lib::CommandError::json(without_quoted_input(parsed.error().message)));
}

namespace {

lib::Result<OnDisk> read_store(std::string_view text) {
  OSTREL_TRY(StoreForm form, util::record::parse<StoreForm>(text));
  OnDisk store{std::move(form.accounts), std::move(form.active)};
  std::optional<Account>& single = form.account;

  // The single-account form of older files.
  if (single && store.accounts.empty()) {
    store.active = single->profile.id;
    store.accounts.push_back(std::move(*single));
  }
  // The active id names a stored account exactly when there is one.
  if (store.accounts.empty()) {
    store.active.reset();
  } else {
    bool found = false;
    if (store.active)
      for (const Account& a : store.accounts)
        if (a.profile.id == *store.active) found = true;
    if (!found) store.active = store.accounts.front().profile.id;
  }
  return store;
}

}  // namespace

std::string store_json(const OnDisk& store) {
  json::Json top = json::Json::object();
  top["accounts"] = util::record::write_value(store.accounts);
  top["active"] = util::record::write_value(store.active);
  return json::dump_compact(top);
}

}  // namespace auth::store
