// The JSON inside accounts.dat: what is written, and the wider form that is read.
#include "auth/store.hpp"

#include "auth/decode.hpp"

namespace auth::store {

namespace {

using util::json::Field;
using util::json::Value;
namespace json = util::json;

lib::Status read_account(const Value& v, Account& out) {
  bool seen[4] = {false, false, false, false};
  OSTREL_CHECK(json::read_record(v, "Account", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "msa_refresh_token") {
      OSTREL_CHECK(json::read(f, out.msa_refresh_token));
      seen[0] = true;
    } else if (key == "mc_access_token") {
      OSTREL_CHECK(json::read(f, out.mc_access_token));
      seen[1] = true;
    } else if (key == "mc_token_expires_at") {
      OSTREL_CHECK(json::read(f, out.mc_token_expires_at));
      seen[2] = true;
    } else if (key == "profile") {
      OSTREL_CHECK(read_profile(f, out.profile));
      seen[3] = true;
    } else {
      return Field::unknown;
    }
    return Field::known;
  }));
  static constexpr const char* names[4] = {"msa_refresh_token", "mc_access_token", "mc_token_expires_at", "profile"};
  for (int i = 0; i < 4; ++i)
    if (!seen[i]) return lib::fail(json::missing_field(names[i]));
  return {};
}

lib::Status read_accounts(const Value& v, std::vector<Account>& out) {
  if (!v.is_array()) return lib::fail(json::invalid_type(v, "a sequence"));
  out.clear();
  for (const Value& e : v.elements()) {
    Account a;
    OSTREL_CHECK(read_account(e, a));
    out.push_back(std::move(a));
  }
  return {};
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
  OSTREL_TRY(json::Document doc, json::Document::parse(text));
  OnDisk store;
  std::optional<Account> single;
  OSTREL_CHECK(json::read_record(doc.root(), "OnDisk", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "accounts") {
      OSTREL_CHECK(read_accounts(f, store.accounts));
    } else if (key == "active") {
      OSTREL_CHECK(json::read(f, store.active));
    } else if (key == "account") {
      if (f.is_null()) {
        single.reset();
      } else {
        Account a;
        OSTREL_CHECK(read_account(f, a));
        single = std::move(a);
      }
    } else {
      return Field::unknown;
    }
    return Field::known;
  }));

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
  json::Json accounts = json::Json::array();
  for (const Account& a : store.accounts) {
    json::Json j = json::Json::object();
    j["msa_refresh_token"] = a.msa_refresh_token;
    j["mc_access_token"] = a.mc_access_token;
    j["mc_token_expires_at"] = a.mc_token_expires_at;
    j["profile"] = profile_json(a.profile);
    accounts.push_back(std::move(j));
  }
  json::Json top = json::Json::object();
  top["accounts"] = std::move(accounts);
  top["active"] = store.active ? json::Json(*store.active) : json::Json(nullptr);
  return json::dump_compact(top);
}

}  // namespace auth::store
