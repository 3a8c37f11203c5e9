/*
 * Answers three API routes from an in-memory project list and puts generated jars on the CDN host
 * of the same server. The constructor registers handlers that share one State through a
 * shared_ptr, so they outlive the FakeModrinth object that made them. Test code changes that State
 * while server threads read it, and both sides take its mutex. A project must go through add()
 * first, because the JSON builders rely on the ids, names, bytes and digests filled in there. A
 * handler uses up a scripted status before it builds a real answer, and leaves the latency in the
 * reply for the server to wait out.
 */
#include "fake_modrinth.hpp"

#include <fmt/format.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "fixtures/mods/mod_jars.hpp"
#include "support/wait.hpp"
#include "util/digest.hpp"

namespace fakes::modrinth {

using nlohmann::json;

namespace {

// Maps the first 8 bytes of the seed's SHA-256 to letters and digits, so the same seed gives the
// same id in every run. A byte of 200 gives 200 % 62 = 14, which is 'O'. The unsigned cast
// matters: as a signed char that byte would be negative and index before the alphabet.
std::string short_id(const std::string& seed) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string digest = util::sha256_raw(seed);
  std::string out;
  for (int i = 0; i < 8; ++i) out.push_back(alphabet[static_cast<unsigned char>(digest[i]) % 62]);
  return out;
}

// Returns -1 for a character that is not a hex digit, which percent_decode uses to leave a
// malformed escape as it stands.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Query text passes plus_is_space as true, because forms write a space as '+'; path segments pass
// false, because there a '+' is a literal character. An incomplete or non-hex escape, such as a
// trailing "%4", is copied unchanged.
std::string percent_decode(std::string_view s, bool plus_is_space) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+' && plus_is_space) out.push_back(' ');
    else if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      // For "%2B" this is 2 * 16 + 11 = 43, the code of '+'. The two digits are then skipped, and
      // the loop's own increment passes the '%'.
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      i += 2;
    } else out.push_back(s[i]);
  }
  return out;
}

// Splits on '&' and on the first '=' before decoding, so an encoded "%26" or "%3D" stays inside
// its value. "query=sodium+extra&offset=20" gives "sodium extra" and "20". When a name is repeated
// the last value wins, and a name without '=' gets an empty value.
std::map<std::string, std::string> query_pairs(const std::string& query) {
  std::map<std::string, std::string> out;
  std::size_t pos = 0;
  // pos may equal the size after a trailing '&'; that last empty part is stored under an empty
  // name and the loop then ends. An empty query gives an empty map.
  while (pos <= query.size() && !query.empty()) {
    std::size_t amp = query.find('&', pos);
    std::string part = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    std::size_t eq = part.find('=');
    if (eq == std::string::npos) out[percent_decode(part, true)] = "";
    else out[percent_decode(part.substr(0, eq), true)] = percent_decode(part.substr(eq + 1), true);
    if (amp == std::string::npos) break;
    pos = amp + 1;
  }
  return out;
}

Reply not_found() {
  return Reply::json(json{{"error", "not_found"}, {"description", "the requested route does not exist"}}, 404);
}

}  // namespace

// Shared by the FakeModrinth object and the route handlers, which run on the server's connection
// threads. The fields are read and written under m; the same condition variable wakes both stalled
// requests and requests held for a common arrival.
struct FakeModrinth::State {
  mutable std::mutex m;
  std::condition_variable released;
  bool release = false;
  std::vector<FakeProject> projects;
  // Exact query text to the slugs to list and the total to report. The total is kept apart from
  // the list so that a test can claim more hits than one answer holds.
  std::map<std::string, std::pair<std::vector<std::string>, std::uint64_t>> searches;
  // Statuses still to be sent, keyed by the slug or id the test gave. A drained queue stays in the
  // map and simply yields nothing more.
  std::map<std::string, std::deque<int>> version_scripts;
  std::map<std::string, std::chrono::milliseconds> stalls;
  std::deque<int> search_script;
  std::deque<int> projects_script;
  std::chrono::milliseconds latency{0};
  int versions_together = 0;  // versions requests held until this many arrived
  int versions_arrived = 0;

  // A linear search over slug and id alike, returning nullptr when neither matches. Callers hold
  // m, since the pointer leads into the projects vector.
  const FakeProject* find(const std::string& key) const {
    for (const FakeProject& p : projects)
      if (p.slug == key || p.id == key) return &p;
    return nullptr;
  }

  static json project_json(const FakeProject& p) {
    json versions = json::array();
    json game_versions = json::array();
    for (const FakeVersion& v : p.versions) {
      versions.push_back(v.id);
      // Several versions may target one game version, so each is listed once, in the order first
      // seen.
      if (std::find(game_versions.begin(), game_versions.end(), v.game_version) == game_versions.end())
        game_versions.push_back(v.game_version);
    }
    return json{{"client_side", "required"},
                {"server_side", "unsupported"},
                {"game_versions", game_versions},
                {"id", p.id},
                {"slug", p.slug},
                {"project_type", "mod"},
                {"team", short_id("team " + p.slug)},
                {"organization", nullptr},
                {"title", p.title},
                {"description", p.description},
                {"body", "# " + p.title + "\n\nA project on the fake service."},
                {"published", "2025-01-10T12:00:00.000000Z"},
                {"updated", "2026-03-01T10:00:00.000000Z"},
                {"status", "approved"},
                {"license", {{"id", "MIT"}, {"name", "MIT License"}, {"url", nullptr}}},
                {"downloads", p.downloads},
                {"followers", 42},
                {"categories", json::array({"fabric", "utility"})},
                {"loaders", json::array({"fabric"})},
                {"versions", versions},
                {"icon_url", p.icon_url ? json(*p.icon_url) : json(nullptr)},
                {"gallery", json::array()}};
  }

  // Dereferences sha512 and url without a check, which holds because add() sets both before it
  // stores the project. The sha1 is always computed from the real bytes, so a test that overrides
  // sha512 still gets a true sha1 beside it.
  static json version_json(const FakeProject& p, const FakeVersion& v) {
    json deps = json::array();
    for (const FakeDependency& d : v.dependencies)
      deps.push_back({{"version_id", nullptr},
                      {"project_id", d.project_id ? json(*d.project_id) : json(nullptr)},
                      {"file_name", nullptr},
                      {"dependency_type", d.type}});
    json files = json::array();
    for (const FakeFile& f : v.files)
      files.push_back({{"hashes", {{"sha512", *f.sha512}, {"sha1", util::sha1_hex(f.bytes)}}},
                       {"url", *f.url},
                       {"filename", f.filename},
                       {"primary", f.primary},
                       {"size", f.bytes.size()},
                       {"file_type", nullptr}});
    return json{{"game_versions", json::array({v.game_version})},
                {"loaders", json::array({"fabric"})},
                {"id", v.id},
                {"project_id", p.id},
                {"author_id", short_id("author " + p.slug)},
                {"featured", false},
                {"name", p.title + " " + v.version_number},
                {"version_number", v.version_number},
                {"changelog", "Fixes and small improvements."},
                {"changelog_url", nullptr},
                {"date_published", v.date_published},
                {"downloads", 321},
                {"version_type", v.version_type},
                {"status", "listed"},
                {"requested_status", nullptr},
                {"files", files},
                {"dependencies", deps}};
  }

  // The search record carries a fixed list of game versions, independent of the versions the
  // project really has here; only the versions route reflects those.
  static json hit_json(const FakeProject& p) {
    return json{{"project_id", p.id},
                {"project_type", "mod"},
                {"slug", p.slug},
                {"author", "fake-author"},
                {"title", p.title},
                {"description", p.description},
                {"categories", json::array({"fabric", "utility"})},
                {"display_categories", json::array({"utility"})},
                {"versions", json::array({"26.1", "26.1.1", "26.1.2", "26.2"})},
                {"downloads", p.downloads},
                {"follows", 42},
                {"icon_url", p.icon_url ? json(*p.icon_url) : json(nullptr)},
                {"date_created", "2025-01-10T12:00:00.000000Z"},
                {"date_modified", "2026-03-01T10:00:00.000000Z"},
                {"latest_version", "26.2"},
                {"license", "MIT"},
                {"client_side", "required"},
                {"server_side", "unsupported"},
                {"gallery", json::array()},
                {"featured_gallery", nullptr},
                {"color", 8703084}};
  }

  // A scripted status, if one is due.
  static std::optional<int> pop(std::deque<int>& q) {
    // Empty means no scripted answer is due, and the caller goes on to the real one. Otherwise the
    // status is removed, so it serves exactly one request. The caller holds m.
    if (q.empty()) return std::nullopt;
    int s = q.front();
    q.pop_front();
    return s;
  }
};

FakeVersion& FakeVersion::requires_project(std::string project_id) {
  dependencies.push_back({std::move(project_id), "required"});
  return *this;
}
FakeVersion& FakeVersion::incompatible_with(std::string project_id) {
  dependencies.push_back({std::move(project_id), "incompatible"});
  return *this;
}
FakeVersion& FakeVersion::type(std::string t) {
  version_type = std::move(t);
  return *this;
}
FakeVersion& FakeVersion::published(std::string date) {
  date_published = std::move(date);
  return *this;
}
// The first id becomes the generated mod's own id and the rest go into its "provides" list; see
// add().
FakeVersion& FakeVersion::providing(std::vector<std::string> ids) {
  provides = std::move(ids);
  return *this;
}
FakeProject& FakeProject::with(FakeVersion v) {
  versions.push_back(std::move(v));
  return *this;
}

FakeVersion release(std::string version_number, std::string game_version) {
  FakeVersion v;
  v.version_number = std::move(version_number);
  v.game_version = std::move(game_version);
  return v;
}

// Leaves id empty for add() to derive. The description is built from p.title, because title itself
// has been moved from by then.
FakeProject project(std::string slug, std::string title) {
  FakeProject p;
  p.slug = std::move(slug);
  p.title = std::move(title);
  p.description = "What " + p.title + " does, in one line.";
  return p;
}

// Depends on the slug alone, so a test can name a dependency on a project before that project is
// added.
std::string project_id_for(const std::string& slug) { return short_id("project " + slug); }

std::string cdn_url(const std::string& project_id, const std::string& version_id, const std::string& filename) {
  return fmt::format("https://{}/data/{}/versions/{}/{}", kCdnHost, project_id, version_id, filename);
}

// The handlers capture st by value, not this, so the routes stay usable for as long as the server
// keeps them.
FakeModrinth::FakeModrinth(Server& server) : server_(server), state_(std::make_shared<State>()) {
  std::shared_ptr<State> st = state_;
  server_.route(kApiHost, "/v2/projects", [st](const LoggedRequest& r) -> Reply {
    std::unique_lock lock(st->m);
    Reply reply;
    if (auto s = State::pop(st->projects_script)) reply = Reply::status_only(*s);
    else {
      auto q = query_pairs(r.query());
      // With exceptions turned off, a missing or malformed ids parameter parses to a discarded
      // value. That is not an array, so the answer is an empty list and not an error.
      json ids = json::parse(q["ids"], nullptr, false);
      json out = json::array();
      // Unknown ids and entries that are not strings are left out, so the answer may be shorter
      // than the request. The order follows the request.
      if (ids.is_array())
        for (const json& id : ids)
          if (id.is_string())
            if (const FakeProject* p = st->find(id.get<std::string>())) out.push_back(State::project_json(*p));
      reply = Reply::json(out);
    }
    // Only recorded here; the server waits it out after the handler has returned and released the
    // lock, so delayed answers can overlap.
    reply.delay = st->latency;
    return reply;
  });
  server_.route(kApiHost, "/v2/search", [st](const LoggedRequest& r) -> Reply {
    std::unique_lock lock(st->m);
    Reply reply;
    if (auto s = State::pop(st->search_script)) reply = Reply::status_only(*s);
    else {
      auto q = query_pairs(r.query());
      json hits = json::array();
      std::uint64_t total = 0;
      auto it = st->searches.find(q["query"]);
      if (it != st->searches.end()) {
        for (const std::string& slug : it->second.first)
          if (const FakeProject* p = st->find(slug)) hits.push_back(State::hit_json(*p));
        total = it->second.second;
      }
      // A value that is not a number makes stoull throw, which the server's dispatch turns into a
      // 500. The offset is only echoed back: the hits are not cut to a page.
      std::uint64_t offset = q.count("offset") ? std::stoull(q["offset"]) : 0;
      reply = Reply::json(json{{"hits", hits}, {"offset", offset}, {"limit", 20}, {"total_hits", total}});
    }
    reply.delay = st->latency;
    return reply;
  });
  // Splits the path after the prefix into a key and a tail: "/v2/project/sodium/version" gives
  // "sodium" and "/version". Splitting comes before decoding, so an encoded slash stays part of
  // the key.
  server_.route_prefix(kApiHost, "/v2/project/", [st](const LoggedRequest& r) -> Reply {
    std::string path = r.path();
    std::string rest = path.substr(std::string("/v2/project/").size());
    std::size_t slash = rest.find('/');
    std::string key = percent_decode(rest.substr(0, slash), false);
    std::string tail = slash == std::string::npos ? "" : rest.substr(slash);
    std::unique_lock lock(st->m);
    const FakeProject* p = st->find(key);
    std::optional<std::chrono::milliseconds> cap;
    // The name used in the request is looked up first, then the project's slug, so a stall set by
    // slug also catches requests made by id.
    if (auto it = st->stalls.find(key); it != st->stalls.end()) cap = it->second;
    else if (p)
      if (auto it2 = st->stalls.find(p->slug); it2 != st->stalls.end()) cap = it2->second;
    // The wait gives up the lock, so other requests and release_stalls() can proceed. It ends on
    // release or after the cap, and the request is then answered normally.
    if (cap) st->released.wait_for(lock, *cap, [&] { return st->release; });
    // With a count of 3, the first two requests wait here and the third wakes them. The arrival
    // count is not lowered afterwards, so a fourth passes at once. A request that was also stalled
    // counts as arrived only once its stall has ended.
    if (st->versions_together > 0 && tail == "/version") {
      ++st->versions_arrived;
      st->released.notify_all();
      st->released.wait_for(lock, support::kEventCeiling, [&] { return st->versions_arrived >= st->versions_together; });
    }
    Reply reply;
    std::optional<int> scripted;
    if (auto s = st->version_scripts.find(key); s != st->version_scripts.end()) scripted = State::pop(s->second);
    else if (p)
      if (auto s2 = st->version_scripts.find(p->slug); s2 != st->version_scripts.end()) scripted = State::pop(s2->second);
    // Scripted statuses come before the lookup result, so even a project that does not exist can
    // be given a 503 before its 404.
    if (scripted) reply = Reply::status_only(*scripted);
    else if (!p || tail != "/version") reply = not_found();
    else {
      auto q = query_pairs(r.query());
      json wanted = json::parse(q["game_versions"], nullptr, false);
      json loaders = json::parse(q["loaders"], nullptr, false);
      // A version is listed only if the request names both the "fabric" loader and its game
      // version. Leaving either parameter out gives an empty list, not the full one.
      bool fabric = loaders.is_array() && std::find(loaders.begin(), loaders.end(), "fabric") != loaders.end();
      json out = json::array();
      for (const FakeVersion& v : p->versions) {
        bool match = wanted.is_array() && std::find(wanted.begin(), wanted.end(), v.game_version) != wanted.end();
        if (match && fabric) out.push_back(State::version_json(*p, v));
      }
      reply = Reply::json(out);
    }
    reply.delay = st->latency;
    return reply;
  });
}

// Wakes requests that are still stalled, so their server threads need not sit out the cap after
// the test has ended.
FakeModrinth::~FakeModrinth() { release_stalls(); }

// Fills the gaps in dependency order: project id, version id, file name, bytes, then the digest
// and URL that are built from them. Values the caller has set are kept. State's lock is taken only
// for the final store, after the jars are already on the CDN.
const FakeProject& FakeModrinth::add(FakeProject p) {
  if (p.id.empty()) p.id = project_id_for(p.slug);
  for (FakeVersion& v : p.versions) {
    // The game version is part of the seed, so one version number released for two game versions
    // gets two ids.
    if (v.id.empty()) v.id = short_id("version " + p.slug + " " + v.version_number + " " + v.game_version);
    std::vector<std::string> ids = v.provides.empty() ? std::vector<std::string>{p.slug} : v.provides;
    for (FakeFile& f : v.files) {
      if (f.filename.empty()) f.filename = fmt::format("{}-{}.jar", p.slug, v.version_number);
      if (f.bytes.empty()) {
        util::json::Json extra = util::json::Json::object();
        extra["environment"] = "client";
        // The first id is the mod's own, passed to fabric_mod_json below, so only the ids after it
        // are listed as provided.
        if (ids.size() > 1) {
          util::json::Json provides = util::json::Json::array();
          for (std::size_t i = 1; i < ids.size(); ++i) provides.push_back(ids[i]);
          extra["provides"] = provides;
        }
        f.bytes = fixtures::mod_jar(fixtures::fabric_mod_json(ids.front(), v.version_number, p.title, extra));
      }
      // Must follow the generation of the bytes, or the digest would be that of an empty file.
      if (!f.sha512) f.sha512 = util::sha512_hex(f.bytes);
      if (!f.url) {
        f.url = cdn_url(p.id, v.id, f.filename);
        // Drops the scheme and host, 8 + 16 = 24 characters, which leaves the "/data/..." path the
        // server routes by.
        std::string cdn_path = f.url->substr(std::string("https://").size() + std::string(kCdnHost).size());
        server_.serve(kCdnHost, cdn_path, Reply::ok(f.bytes, "application/java-archive"));
      }
    }
  }
  std::lock_guard lock(state_->m);
  // A project with the same slug is replaced in its place, so the list never holds one slug twice.
  for (FakeProject& existing : state_->projects)
    if (existing.slug == p.slug) {
      existing = std::move(p);
      return existing;
    }
  state_->projects.push_back(std::move(p));
  return state_->projects.back();
}

const FakeProject& FakeModrinth::get(const std::string& slug) const {
  std::lock_guard lock(state_->m);
  if (const FakeProject* p = state_->find(slug)) return *p;
  throw std::runtime_error("no fake project " + slug);
}

// Returns the first file of the first version with that number, even if others share the number
// for another game version. Throws when the project or version is unknown, so a mistyped name
// fails the test at once.
const FakeFile& FakeModrinth::file_of(const std::string& slug, const std::string& version_number) const {
  const FakeProject& p = get(slug);
  for (const FakeVersion& v : p.versions)
    if (v.version_number == version_number) return v.files.front();
  throw std::runtime_error("no fake version " + version_number + " of " + slug);
}

void FakeModrinth::set_search(const std::string& query, std::vector<std::string> slugs,
                              std::optional<std::uint64_t> total) {
  std::lock_guard lock(state_->m);
  // Taken before slugs is moved into the map on the next line.
  std::uint64_t n = total.value_or(slugs.size());
  state_->searches[query] = {std::move(slugs), n};
}

// Appends, so a second call queues its statuses behind those not yet used.
void FakeModrinth::script_versions(const std::string& slug_or_id, std::vector<int> statuses) {
  std::lock_guard lock(state_->m);
  auto& q = state_->version_scripts[slug_or_id];
  q.insert(q.end(), statuses.begin(), statuses.end());
}

// Resets the release flag, which an earlier release_stalls() leaves true; otherwise the new stall
// would end immediately.
void FakeModrinth::stall_versions(const std::string& slug_or_id, std::chrono::milliseconds cap) {
  std::lock_guard lock(state_->m);
  state_->release = false;
  state_->stalls[slug_or_id] = cap;
}

// Clears the stalls as well as waking the waiters, so later requests are not held. It does not
// free requests waiting in hold_versions_until(), whose condition is the arrival count.
void FakeModrinth::release_stalls() {
  {
    std::lock_guard lock(state_->m);
    state_->release = true;
    state_->stalls.clear();
  }
  state_->released.notify_all();
}

// Restarts the count, so earlier requests do not help to reach the new target. A count of 0 turns
// holding off.
void FakeModrinth::hold_versions_until(int count) {
  std::lock_guard lock(state_->m);
  state_->versions_together = count;
  state_->versions_arrived = 0;
}

void FakeModrinth::set_latency(std::chrono::milliseconds d) {
  std::lock_guard lock(state_->m);
  state_->latency = d;
}

void FakeModrinth::script_search(std::vector<int> statuses) {
  std::lock_guard lock(state_->m);
  state_->search_script.insert(state_->search_script.end(), statuses.begin(), statuses.end());
}

void FakeModrinth::script_projects(std::vector<int> statuses) {
  std::lock_guard lock(state_->m);
  state_->projects_script.insert(state_->projects_script.end(), statuses.begin(), statuses.end());
}

// The server logs a request before its handler runs, so stalled and held requests already appear
// here. Requests made before this object existed are included too, unless the server's log was
// cleared.
std::vector<std::string> FakeModrinth::api_log() const {
  std::vector<std::string> out;
  for (const LoggedRequest& r : server_.requests())
    if (r.host == kApiHost) out.push_back(r.target);
  return out;
}

std::vector<std::string> FakeModrinth::cdn_log() const {
  std::vector<std::string> out;
  for (const LoggedRequest& r : server_.requests())
    if (r.host == kCdnHost) out.push_back(r.target);
  return out;
}

}  // namespace fakes::modrinth
