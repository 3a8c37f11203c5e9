// The account's cape on the product service: its sheet and sharing state, sharing, removal.
#include <fmt/format.h>

#include "auth/store.hpp"
#include "capes/account_cape.hpp"
#include "capes/capes.hpp"
#include "commands/app_state.hpp"
#include "core/user_error.hpp"
#include "skin/account.hpp"
#include "util/digest.hpp"
#include "util/record.hpp"

namespace capes {

using util::record::field;
using util::record::required;

namespace {

// The trailing underscore is there because public is a C++ keyword; the table below maps the
// member to the JSON key "public".
struct ShareResponse {
  bool public_ = false;
};
constexpr auto record_table(const ShareResponse*) {
  return util::record::table<ShareResponse>("ShareResponse", field("public", &ShareResponse::public_, required));
}

// Without a value the body is an empty object, which cape_status uses to read the current state;
// with one it is, say, {"public":true}. The closure holds copies of all it needs, because
// with_session may call it a second time with a new token.
BuildRequest share_request(std::shared_ptr<http::Client> client, std::optional<bool> value) {
  std::string url = http::service_base_url() + "/v1/cape/share";
  return [client, url, value](const std::string& token) {
    http::Request q = service_request(client, "POST", url);
    session_header(q, token);
    http::json_body(q, value ? nlohmann::json{{"public", *value}} : nlohmann::json::object());
    return q;
  };
}

// Takes the response by value, as reading the body consumes it. A failed read keeps its own error,
// while a body of the wrong shape becomes a decode error.
lib::Task<lib::Result<bool>> read_share(http::Response answer) {
  auto body = co_await http::response_bytes(std::move(answer));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto parsed = util::record::parse<ShareResponse>(*body);
  if (!parsed.ok()) co_return lib::fail(http::decode_error(parsed.error().message));
  co_return parsed->public_;
}

}  // namespace

// Fills the reply in stages: the picture needs just the player id, the sharing state needs a
// session. Once the picture is in hand, later failures leave "shared" null instead of failing the
// command.
lib::Task<lib::Result<util::json::Json>> cape_status(lib::AppState& state) {
  auto job = [] { return auth::store::load(); };
  auto store = co_await lib::run_blocking(std::move(job));
  if (!store.ok()) co_return lib::fail(std::move(store).error());
  util::json::Json reply = util::json::Json::object();
  reply["png"] = nullptr;
  reply["shared"] = nullptr;
  const auth::Account* active = nullptr;
  // The active id may match no stored account; then both fields stay null and no request is sent.
  if (store->active)
    for (const auth::Account& a : store->accounts)
      if (a.profile.id == *store->active) {
        active = &a;
        break;
      }
  if (!active) co_return reply;
  std::string player = active->profile.id;

  // A failure here is held back until the picture has been fetched, since that request carries no
  // session.
  auto account = co_await lib::active_account_fresh(state);
  std::shared_ptr<http::Client> client = shared_client(state);
  auto answer = co_await http::send(http::request(client, "GET", http::service_base_url() + "/v1/cape/" + player));
  if (!answer.ok()) co_return lib::fail(lib::CommandError::state(UNREACHABLE));
  // No stored cape means nothing is shared, so "shared" becomes false, not null.
  if (answer->status() == 404) {
    reply["shared"] = false;
    co_return reply;
  }
  if (answer->status() < 200 || answer->status() > 299) co_return lib::fail(lib::CommandError::state(UNREACHABLE));
  auto body = co_await http::read_body_capped(std::move(*answer), MAX_CAPE_BYTES);
  if (!body.ok()) co_return lib::fail(lib::CommandError::state("The stored cape is unreadable."));
  reply["png"] = util::base64_encode(*body);
  if (!account.ok()) co_return reply;

  auto shared = co_await with_session(state, *account, share_request(client, std::nullopt));
  if (shared.ok()) {
    int s = shared->status();
    if (s == 404) {
      reply["shared"] = false;
    } else if (s >= 200 && s <= 299) {
      auto value = co_await read_share(std::move(*shared));
      // An unreadable answer leaves null, meaning unknown.
      if (value.ok()) reply["shared"] = *value;
    }
  }
  co_return reply;
}

// Returns the state the service reports back, which need not be the value asked for.
lib::Task<lib::Result<bool>> cape_share(lib::AppState& state, bool value) {
  auto account = co_await lib::active_account_fresh(state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  auto answer = co_await with_session(state, *account, share_request(shared_client(state), value));
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  int s = answer->status();
  // Just 200 is taken as carrying the new state; a 204, for example, ends in the error below.
  if (s == 200) co_return co_await read_share(std::move(*answer));
  if (s == 404) co_return lib::fail(lib::CommandError::state("Upload a cape first — there is nothing to share yet."));
  co_return lib::fail(util::user_error("Couldn't change who can see that cape — try again in a moment.", "cape share",
                                       fmt::format("HTTP {}", s)));
}

lib::Task<lib::Status> cape_remove(lib::AppState& state) {
  auto account = co_await lib::active_account_fresh(state);
  if (!account.ok()) co_return lib::fail(std::move(account).error());
  std::shared_ptr<http::Client> client = shared_client(state);
  std::string url = http::service_base_url() + "/v1/cape";
  // Captured by value so that the request can be built again after a 401.
  BuildRequest build = [client, url](const std::string& token) {
    http::Request q = service_request(client, "DELETE", url);
    session_header(q, token);
    return q;
  };
  auto answer = co_await with_session(state, *account, std::move(build));
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  int s = answer->status();
  // Any 2xx counts as removed, and the body is not read.
  if (s >= 200 && s <= 299) co_return lib::Status{};
  // A code without a known phrase gives an empty view, so the detail gets a placeholder instead of
  // ending in a blank.
  std::string_view phrase = http::reason_phrase(s);
  std::string detail = fmt::format("HTTP {} {}", s, phrase.empty() ? std::string_view("<unknown status code>") : phrase);
  co_return lib::fail(util::user_error("Couldn't remove that cape — try again in a moment.", "cape remove", detail));
}

}  // namespace capes
