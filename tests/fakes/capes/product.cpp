/*
 * Answers challenge, join, session, cape, share and gallery requests from in-memory maps guarded
 * by one mutex. A login passes through three handlers in order: a challenge is issued, the join
 * records it for a profile, and the session call trades it for a session id. The upload, delete
 * and share handlers map that id back to the profile whose cape they change, while reading an
 * image and listing the gallery need no session. A queued scripted reply is returned before a
 * handler touches this state. The handlers capture this, so the Product must stay alive as long as
 * the server can call them.
 */
#include "product.hpp"

#include <fmt/format.h>

namespace fakes::capes {

namespace {

Reply refuse(int status, const std::string& why) { return Reply::json({{"error", why}}, status); }

// Returns the raw text after "key=", without percent-decoding, or an empty string when the key is
// absent. In "offset=10&limit=5" the first '&' is at 9, so the search for "limit" resumes at 10
// and gives "5". The key has to start a pair, so "xlimit=3" does not match "limit".
std::string query_value(const std::string& query, const std::string& key) {
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t amp = query.find('&', at);
    std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    if (pair.rfind(key + "=", 0) == 0) return pair.substr(key.size() + 1);
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  return "";
}

}  // namespace

Product::Product(Server& server) : server_(server) {
  server_.route(SERVICE_HOST, "/v1/challenge", [this](const LoggedRequest&) {
    // scripted takes m_ itself and the mutex is not recursive, so in each handler this call must
    // come before the lock.
    if (auto s = scripted(Endpoint::challenge)) return *s;
    std::lock_guard lock(m_);
    // The counter also numbers sessions and ETags. It advances even with an override set, because
    // the argument of value_or is evaluated either way. The first generated challenge ends in
    // 5eed0001.
    std::string c = challenge_override_.value_or(fmt::format("ostrel-{:032x}", 0x5eed0000u + ++serial_));
    issued_.insert(c);
    return Reply::json({{"challenge", c}, {"expires", 30}});
  });
  server_.route(JOIN_HOST, JOIN_PATH, [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::join)) return *s;
    std::lock_guard lock(m_);
    nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
    if (r.method != "POST" || !body.is_object()) return refuse(400, "join form");
    if (r.header("authorization") != "Bearer " + token_ || body.value("accessToken", "") != token_)
      return refuse(403, "token");
    std::string server_id = body.value("serverId", "");
    // The vector keeps every accepted join in order, duplicates included, for the tests to read;
    // the set below serves the session check.
    joined_ids_.push_back(server_id);
    joins_.insert({body.value("selectedProfile", ""), server_id});
    return Reply::status_only(204);
  });
  server_.route(SERVICE_HOST, "/v1/session", [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::session)) return *s;
    std::lock_guard lock(m_);
    nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
    if (!body.is_object()) return refuse(400, "session form");
    std::string challenge = body.value("challenge", ""), uuid = body.value("uuid", "");
    // The profile and the challenge must match one join as a pair. The challenge is then erased,
    // so using it a second time gets 403, although its join stays recorded and counts again if
    // set_challenge makes the same text be issued anew.
    if (!issued_.count(challenge) || !joins_.count({uuid, challenge})) return refuse(403, "no join");
    issued_.erase(challenge);
    std::string session = fmt::format("sess-{:016x}", 0xabcdef00u + ++serial_);
    sessions_[session] = uuid;
    ++granted_;
    return Reply::json({{"session", session}});
  });
  server_.route(SERVICE_HOST, "/v1/cape", [this](const LoggedRequest& r) {
    Endpoint e = r.method == "DELETE" ? Endpoint::remove : Endpoint::upload;
    if (auto s = scripted(e)) return *s;
    std::lock_guard lock(m_);
    auto owner = session_owner(r);
    if (!owner) return Reply::status_only(401);
    if (r.method == "DELETE") {
      if (!capes_.erase(*owner)) return Reply::status_only(404);
      return Reply::status_only(204);
    }
    if (r.header("content-type") != "image/png") return Reply::status_only(400);
    // A first upload creates the entry. A later one replaces only the image and the ETag, so the
    // name and the sharing state survive it.
    StoredCape& c = capes_[*owner];
    c.png = r.body;
    c.etag = fmt::format("\"e{}\"", ++serial_);
    return Reply::json({{"ok", true}});
  });
  server_.route(SERVICE_HOST, "/v1/cape/share", [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::share)) return *s;
    std::lock_guard lock(m_);
    auto owner = session_owner(r);
    if (!owner) return Reply::status_only(401);
    auto it = capes_.find(*owner);
    if (it == capes_.end()) return Reply::status_only(404);
    nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
    // A body without "public" changes nothing, and the reply then tells the current state.
    // shared_at is left as it was.
    if (body.is_object() && body.contains("public")) it->second.shared = body["public"].get<bool>();
    return Reply::json({{"public", it->second.shared}});
  });
  server_.route_prefix(SERVICE_HOST, "/v1/cape/", [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::read)) return *s;
    std::lock_guard lock(m_);
    auto it = capes_.find(r.path().substr(std::string_view("/v1/cape/").size()));
    if (it == capes_.end()) return Reply::status_only(404);
    // A cape stored with an empty ETag skips this test and is sent in full each time.
    if (!it->second.etag.empty() && r.header("if-none-match") == it->second.etag) {
      Reply not_modified = Reply::status_only(304);
      not_modified.headers.push_back({"ETag", it->second.etag});
      return not_modified;
    }
    Reply ok = Reply::ok(it->second.png, "image/png");
    if (!it->second.etag.empty()) ok.headers.push_back({"ETag", it->second.etag});
    return ok;
  });
  server_.route(SERVICE_HOST, "/v1/capes/gallery", [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::gallery)) return *s;
    std::lock_guard lock(m_);
    // The leading "0" turns a missing parameter into 0 where stoul would throw on empty text; "25"
    // becomes "025", still 25 in base ten. A missing limit therefore gives an empty list with the
    // full total.
    std::size_t offset = std::stoul("0" + query_value(r.query(), "offset"));
    std::size_t limit = std::stoul("0" + query_value(r.query(), "limit"));
    nlohmann::json list = nlohmann::json::array();
    std::size_t total = 0;
    for (const auto& [id, c] : capes_) {
      if (!c.shared) continue;
      // Here total is the number of shared capes already passed. With offset 2, limit 2 and five
      // shared capes, positions 2 and 3 are listed and total ends at 5. The order is that of the
      // ids in the map.
      if (total >= offset && list.size() < limit) list.push_back({{"id", id}, {"name", c.name}, {"sharedAt", c.shared_at}});
      ++total;
    }
    return Reply::json({{"total", total}, {"capes", list}});
  });
}

std::optional<std::string> Product::session_owner(const LoggedRequest& r) const {
  // A missing header and an unknown or revoked session both give nullopt, which the handlers
  // answer with 401.
  auto h = r.header("x-brunde-session");
  if (!h) return std::nullopt;
  auto it = sessions_.find(*h);
  if (it == sessions_.end()) return std::nullopt;
  return it->second;
}

std::optional<Reply> Product::scripted(Endpoint e) {
  std::lock_guard lock(m_);
  auto it = scripts_.find(e);
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  Reply r = it->second.front();
  it->second.pop_front();
  return r;
}

void Product::set_token(std::string token) {
  std::lock_guard lock(m_);
  token_ = std::move(token);
}
void Product::set_challenge(std::string challenge) {
  std::lock_guard lock(m_);
  challenge_override_ = std::move(challenge);
}
void Product::set_cape(const std::string& id, StoredCape cape) {
  std::lock_guard lock(m_);
  capes_[id] = std::move(cape);
}
std::optional<StoredCape> Product::cape(const std::string& id) const {
  std::lock_guard lock(m_);
  auto it = capes_.find(id);
  if (it == capes_.end()) return std::nullopt;
  return it->second;
}
// Capes, joins and the count of granted sessions stay; a client needs a fresh challenge to get
// back in.
void Product::revoke_sessions() {
  std::lock_guard lock(m_);
  sessions_.clear();
}
void Product::script(Endpoint endpoint, std::vector<Reply> replies) {
  std::lock_guard lock(m_);
  // New replies queue behind those not yet used, so several calls for one endpoint play in call
  // order.
  for (Reply& r : replies) scripts_[endpoint].push_back(std::move(r));
}
std::size_t Product::sessions_granted() const {
  std::lock_guard lock(m_);
  return granted_;
}
std::vector<std::string> Product::joined_server_ids() const {
  std::lock_guard lock(m_);
  return joined_ids_;
}

}  // namespace fakes::capes
