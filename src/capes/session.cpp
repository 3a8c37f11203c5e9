// The product-service sign-in: a challenge from the service, announced to the game vendor's
// session service as the server the account joins, then a session the service grants once it
// has seen that join. The session is cached for 12 hours in the AppState's one slot.
#include <fmt/format.h>

#include "capes/capes.hpp"
#include "commands/app_state.hpp"
#include "core/user_error.hpp"
#include "http/network.hpp"
#include "http/session.hpp"
#include "util/record.hpp"

namespace capes {

using util::record::field;
using util::record::required;

namespace {

struct ChallengeResponse {
  std::string challenge;
};
struct SessionResponse {
  std::string session;
};
// The pointer parameter is unnamed and never read; its type alone selects the table.
constexpr auto record_table(const ChallengeResponse*) {
  return util::record::table<ChallengeResponse>("ChallengeResponse",
                                                field("challenge", &ChallengeResponse::challenge, required));
}
constexpr auto record_table(const SessionResponse*) {
  return util::record::table<SessionResponse>("SessionResponse", field("session", &SessionResponse::session, required));
}

// Takes the response by value because reading the body uses it up. A transport failure and a body
// that doesn't parse both come back as errors, the second with the parser's message.
template <typename T>
lib::Task<lib::Result<T>> read_json(http::Response answer) {
  auto body = co_await http::response_bytes(std::move(answer));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto parsed = util::record::parse<T>(*body);
  if (!parsed.ok()) co_return lib::fail(http::decode_error(parsed.error().message));
  co_return std::move(*parsed);
}

}  // namespace

// Accepts the prefix followed by 16 to 64 letters, digits, dashes or underscores, so 23 to 71
// characters in all. A dot or a colon is refused, which rules out host names with a domain and
// addresses with a port.
bool is_product_challenge(std::string_view challenge) {
  constexpr std::string_view prefix = "ostrel-";
  if (challenge.substr(0, prefix.size()) != prefix) return false;
  std::string_view rest = challenge.substr(prefix.size());
  if (rest.size() < 16 || rest.size() > 64) return false;
  for (char c : rest)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

// The client is built at first use and kept in the AppState, so later calls reuse the same one.
std::shared_ptr<http::Client> shared_client(lib::AppState& state) {
  if (!state.http_client) state.http_client = http::build_client();
  return state.http_client;
}

// Requests to the product service go through the network's service client; the join request in
// sign_in_service uses the shared client directly.
http::Request service_request(const std::shared_ptr<http::Client>& client, std::string_view method, std::string url) {
  return http::request(client->network().service_client(), method, std::move(url));
}

http::Request& session_header(http::Request& request, const std::string& token) {
  return request.header(std::string(SESSION_HEADER), token);
}

// Runs the whole exchange without looking at the cache, which is what lets with_session use it to
// replace a rejected token. The order is fixed: the join must name the challenge just received,
// and the service can grant a session only after that join.
lib::Task<lib::Result<std::string>> sign_in_service(lib::AppState& state, auth::Account account) {
  std::shared_ptr<http::Client> client = shared_client(state);
  std::string base = http::service_base_url();

  auto challenge_answer = co_await http::send(service_request(client, "GET", base + "/v1/challenge"));
  if (!challenge_answer.ok()) co_return lib::fail(std::move(challenge_answer).error());
  if (challenge_answer->status() >= 400) co_return lib::fail(lib::CommandError::state(UNREACHABLE));
  auto challenge = co_await read_json<ChallengeResponse>(std::move(*challenge_answer));
  if (!challenge.ok()) co_return lib::fail(std::move(challenge).error());
  // A challenge of any other form could name a real game server: joining it would log the
  // player in there.
  if (!is_product_challenge(challenge->challenge))
    co_return lib::fail(util::user_error("Couldn't sign in to the Ostrel service — try again in a moment.",
                                         "cape sign-in", "the service's challenge is not of its own form"));

  http::Request join = http::request(client, "POST", std::string(JOIN_URL));
  join.authorization("Bearer " + account.mc_access_token);
  // The account's access token goes into this request alone. The product service is later sent
  // just the challenge, the name and the profile id.
  http::json_body(join, nlohmann::json{{"accessToken", account.mc_access_token},
                                       {"selectedProfile", account.profile.id},
                                       {"serverId", challenge->challenge}});
  auto joined = co_await http::send(std::move(join));
  if (!joined.ok()) co_return lib::fail(std::move(joined).error());
  int js = joined->status();
  // These statuses are told apart because the player has to act differently: sign in again for 401
  // or 403, wait for 429. Anything else outside 200 to 299 gets a general message with the status
  // as its detail.
  if (js == 401 || js == 403)
    co_return lib::fail(lib::CommandError::auth("Minecraft refused the sign-in for this account — sign out and back in."));
  if (js == 429)
    co_return lib::fail(lib::CommandError::state("Mojang is rate-limiting this account right now — wait half a minute."));
  if (js < 200 || js > 299)
    co_return lib::fail(util::user_error("Mojang wouldn't confirm the account — try again in a moment.",
                                         "cape sign-in join", fmt::format("HTTP {}", js)));

  http::Request ask = service_request(client, "POST", base + "/v1/session");
  http::json_body(ask, nlohmann::json{{"challenge", challenge->challenge},
                                      {"name", account.profile.name},
                                      {"uuid", account.profile.id}});
  auto granted = co_await http::send(std::move(ask));
  if (!granted.ok()) co_return lib::fail(std::move(granted).error());
  if (granted->status() < 200 || granted->status() > 299)
    co_return lib::fail(util::user_error("Couldn't sign in to the Ostrel service — try again in a moment.",
                                         "cape session", fmt::format("HTTP {}", granted->status())));
  auto session = co_await read_json<SessionResponse>(std::move(*granted));
  if (!session.ok()) co_return lib::fail(std::move(session).error());
  // Stored only after every step has succeeded, under the profile id that service_session looks
  // up. A failed sign-in returns earlier and leaves the slot as it was.
  state.subsystem<http::ServiceSessionSlot>().store(account.profile.id, session->session);
  co_return std::move(session->session);
}

// A cached session for this profile is returned without any network traffic; otherwise the full
// sign-in runs and fills the slot.
lib::Task<lib::Result<std::string>> service_session(lib::AppState& state, auth::Account account) {
  if (auto cached = state.subsystem<http::ServiceSessionSlot>().cached(account.profile.id)) co_return std::move(*cached);
  co_return co_await sign_in_service(state, std::move(account));
}

void forget_session(lib::AppState& state) { state.subsystem<http::ServiceSessionSlot>().clear(); }

// Sends the request at most twice. A 401 is taken as a session the service no longer accepts, so a
// new one is fetched and the request built again. Because of that, build must be callable more
// than once and must take its token from the argument. Any other status, and whatever the second
// try brings, even another 401, goes to the caller to interpret.
lib::Task<lib::Result<http::Response>> with_session(lib::AppState& state, auth::Account account, BuildRequest build) {
  auto token = co_await service_session(state, account);
  if (!token.ok()) co_return lib::fail(std::move(token).error());
  auto first = co_await http::send(build(*token));
  if (!first.ok()) co_return lib::fail(std::move(first).error());
  if (first->status() != 401) co_return std::move(*first);
  { http::Response drop = std::move(*first); }
  // Cleared before the new sign-in, so that if it fails the rejected token isn't handed out again
  // by the next call.
  forget_session(state);
  auto renewed = co_await sign_in_service(state, std::move(account));
  if (!renewed.ok()) co_return lib::fail(std::move(renewed).error());
  co_return co_await http::send(build(*renewed));
}

// The sheet is checked locally first, so a bad image costs no sign-in and no upload.
lib::Task<lib::Status> upload_cape(lib::AppState& state, auth::Account account, std::string png) {
  if (auto checked = check_cape_png(png); !checked.ok()) co_return lib::fail(std::move(checked).error());
  std::string url = http::service_base_url() + "/v1/cape";
  std::shared_ptr<http::Client> client = shared_client(state);
  // The captures are copies, so the closure doesn't depend on this function's locals. It isn't
  // mutable either: png can't be moved out of it, and a second call after a 401 sends the same
  // bytes.
  BuildRequest build = [client, url, png](const std::string& token) {
    http::Request q = service_request(client, "POST", url);
    session_header(q, token);
    q.body(png, "image/png");
    return q;
  };
  auto answer = co_await with_session(state, std::move(account), std::move(build));
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  // Only 200 counts as success; a different 2xx status would land in the default branch and be
  // reported as a failure.
  switch (answer->status()) {
    case 200:
      co_return lib::Status{};
    case 413:
      co_return lib::fail(lib::CommandError::state("That image is too big — capes stay under 256 KB."));
    case 400:
      co_return lib::fail(lib::CommandError::state("The Ostrel service didn't accept that image as a cape."));
    default:
      co_return lib::fail(util::user_error("Couldn't upload that cape — try again in a moment.", "cape upload",
                                           fmt::format("HTTP {}", answer->status())));
  }
}

// Returns the id as 32 lowercase hex digits without dashes. The usual 36-character form loses its
// 4 dashes and passes; dashes are skipped wherever they stand, so their positions aren't checked.
lib::Result<std::string> parse_player_id(std::string_view text) {
  std::string id;
  for (char c : text) {
    if (c == '-') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    id.push_back(c);
  }
  bool ok = id.size() == 32;
  // Capitals were lowered above, so only a to f needs testing here; a "G" arrives as "g" and
  // fails.
  for (char c : id) ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (!ok) return lib::fail(lib::CommandError::state("That isn't a player id."));
  return id;
}

}  // namespace capes
