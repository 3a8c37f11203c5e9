/*
 * Answers profile, upload, reset, session, texture and history requests from in-memory state that
 * tests set up through the setters. Each handler first uses up a scripted reply if one is queued,
 * and otherwise works on the shared state under one mutex. An accepted upload changes several
 * parts of that state together: it stores the PNG under a new texture name, puts the skin at the
 * head of the profile list and, when asked to, rewrites the session profile. A later profile or
 * texture request then sees the result.
 */
#include "vendor.hpp"

#include <fmt/format.h>

namespace fakes::skins {

namespace {

Reply refuse(int status, const std::string& why) { return Reply::json({{"error", why}}, status); }

// An empty configured token refuses every request, so the profile, upload and reset endpoints
// answer 401 until set_token is called, unless a reply is scripted.
bool bearer_ok(const LoggedRequest& r, const std::string& token) {
  auto h = r.header("authorization");
  return h && !token.empty() && *h == "Bearer " + token;
}

// Cuts by length alone, so the path must already be known to start with the prefix.
std::string rest_after(const std::string& path, std::string_view prefix) { return path.substr(prefix.size()); }

}  // namespace

std::string base64(const std::string& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t keep bytes above 0x7F from being sign-extended into the other bits of
    // the 24-bit group.
    std::uint32_t v = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
    out += a[v >> 18], out += a[(v >> 12) & 63], out += a[(v >> 6) & 63], out += a[v & 63];
  }
  if (i + 1 == bytes.size()) {
    std::uint32_t v = std::uint8_t(bytes[i]) << 16;
    out += a[v >> 18], out += a[(v >> 12) & 63], out += "==";
  } else if (i + 2 == bytes.size()) {
    // Two leftover bytes fill three characters and one pad: "Ma" is 0x4D6100, giving indexes 19,
    // 22 and 4, so "TWE=".
    std::uint32_t v = (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8);
    out += a[v >> 18], out += a[(v >> 12) & 63], out += a[(v >> 6) & 63], out += '=';
  }
  return out;
}

std::optional<std::vector<FormPart>> parse_multipart(const LoggedRequest& r) {
  auto type = r.header("content-type");
  // Everything after "boundary=" is taken verbatim as the boundary, and the header must begin with
  // exactly this text.
  if (!type || type->rfind("multipart/form-data; boundary=", 0) != 0) return std::nullopt;
  std::string boundary = "--" + type->substr(std::string_view("multipart/form-data; boundary=").size());
  std::vector<FormPart> parts;
  const std::string& b = r.body;
  std::size_t pos = b.find(boundary);
  // The body must open with the boundary; a preamble before it is rejected.
  if (pos != 0) return std::nullopt;
  // At the top of each pass pos stands on a boundary. What follows it decides: "--" ends the form,
  // a line break starts another part, and anything else makes the whole body invalid, dropping the
  // parts already read.
  for (;;) {
    pos += boundary.size();
    if (b.compare(pos, 2, "--") == 0) return parts;
    if (b.compare(pos, 2, "\r\n") != 0) return std::nullopt;
    pos += 2;
    std::size_t head_end = b.find("\r\n\r\n", pos);
    if (head_end == std::string::npos) return std::nullopt;
    FormPart part;
    std::string head = b.substr(pos, head_end - pos);
    for (std::size_t at = 0; at <= head.size();) {
      std::size_t eol = head.find("\r\n", at);
      std::string line = head.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
      if (line.rfind("Content-Disposition: form-data; ", 0) == 0) {
        // Returns the text between the quotes after key=, or nothing when the key is absent. A
        // part without a filename therefore stays distinct from one whose filename is empty.
        auto take = [&](std::string_view key) -> std::optional<std::string> {
          std::string k = std::string(key) + "=\"";
          std::size_t s = line.find(k);
          if (s == std::string::npos) return std::nullopt;
          s += k.size();
          return line.substr(s, line.find('"', s) - s);
        };
        part.name = take("name").value_or("");
        part.filename = take("filename");
      } else if (line.rfind("Content-Type: ", 0) == 0) {
        part.content_type = line.substr(14);
      }
      if (eol == std::string::npos) break;
      at = eol + 2;
    }
    std::size_t data_start = head_end + 4;
    // The line break before a boundary belongs to the delimiter, not to the data. If data starts
    // at 100 and this match is at 150, the part holds 50 bytes and pos moves to 152, the first
    // dash of the boundary. Line breaks inside the PNG bytes are kept.
    std::size_t next = b.find("\r\n" + boundary, data_start);
    if (next == std::string::npos) return std::nullopt;
    part.data = b.substr(data_start, next - data_start);
    parts.push_back(std::move(part));
    pos = next + 2;
  }
}

namespace {

// Serves both as the id in profile replies and as the session key that a followed upload writes,
// so a session lookup must use this id to see uploads.
constexpr const char* PROFILE_ID = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// The session profile's properties naming one skin texture.
nlohmann::json session_textures(const std::string& id, const std::string& texture_url) {
  // The texture URL is not readable directly in the property: it sits in a JSON document that is
  // dumped and Base64-encoded as the property's value.
  nlohmann::json payload = {{"timestamp", 1}, {"profileId", id}, {"textures", {{"SKIN", {{"url", texture_url}}}}}};
  return nlohmann::json::array({{{"name", "textures"}, {"value", base64(payload.dump())}}});
}

}  // namespace

// The handlers capture this, so the object must stay alive for as long as the server can call
// them.
Vendor::Vendor(Server& server) : server_(server) {
  server_.route(PROFILE_HOST, PROFILE_PATH, [this](const LoggedRequest& r) {
    // Must run before the lock is taken, because scripted locks the same non-recursive mutex. It
    // also comes before the method and token checks, so even a request that would be refused uses
    // up a scripted reply.
    if (auto s = scripted(Endpoint::profile)) return *s;
    std::lock_guard lock(m_);
    if (r.method != "GET") return refuse(405, "method");
    if (!bearer_ok(r, token_)) return refuse(401, "token");
    return profile_reply();
  });
  server_.route(PROFILE_HOST, UPLOAD_PATH, [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::upload)) return *s;
    auto parts = parse_multipart(r);
    std::lock_guard lock(m_);
    if (r.method != "POST") return refuse(405, "method");
    if (!bearer_ok(r, token_)) return refuse(401, "token");
    // Order matters: the variant part has to come first and the file second, with nothing else. A
    // refused form changes no state and is not counted.
    if (!parts || parts->size() != 2 || (*parts)[0].name != "variant" || (*parts)[1].name != "file")
      return refuse(400, "form");
    ++uploads_;
    last_upload_ = *parts;
    // A fresh serial for each upload keeps earlier texture URLs serving their own PNG.
    std::string name = fmt::format("uploaded-{}", ++serial_);
    textures_[name] = (*parts)[1].data;
    // Older skins are deactivated before the new one goes in at the front, leaving it the only
    // active entry.
    for (ProfileSkin& s : skins_) s.state = "INACTIVE";
    // Only the exact text "slim" selects SLIM; any other value counts as CLASSIC.
    std::string variant = (*parts)[0].data == "slim" ? "SLIM" : "CLASSIC";
    std::string url = fmt::format("http://{}{}{}", TEXTURE_HOST, TEXTURE_PREFIX, name);
    skins_.insert(skins_.begin(), {"ACTIVE", url, variant});
    if (session_follows_) session_[PROFILE_ID] = session_textures(PROFILE_ID, url);
    return profile_reply();
  });
  server_.route(PROFILE_HOST, RESET_PATH, [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::reset)) return *s;
    std::lock_guard lock(m_);
    if (r.method != "DELETE") return refuse(405, "method");
    if (!bearer_ok(r, token_)) return refuse(401, "token");
    // Skins stay listed but none is active. Stored textures and the session profile are left as
    // they were, even when the session follows uploads.
    for (ProfileSkin& s : skins_) s.state = "INACTIVE";
    return profile_reply();
  });
  server_.route_prefix(SESSION_HOST, SESSION_PREFIX, [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::session)) return *s;
    std::lock_guard lock(m_);
    std::string id = rest_after(r.path(), SESSION_PREFIX);
    auto it = session_.find(id);
    if (it == session_.end()) return Reply::status_only(204);
    // The name is the one shared profile name, whichever id was asked for.
    return Reply::json({{"id", id}, {"name", name_}, {"properties", it->second}});
  });
  server_.route_prefix(TEXTURE_HOST, TEXTURE_PREFIX, [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::texture)) return *s;
    std::lock_guard lock(m_);
    auto it = textures_.find(rest_after(r.path(), TEXTURE_PREFIX));
    if (it == textures_.end()) return Reply::status_only(404);
    return Reply::ok(it->second, "image/png");
  });
  server_.route_prefix(HISTORY_HOST, HISTORY_PREFIX, [this](const LoggedRequest& r) {
    if (auto s = scripted(Endpoint::history)) return *s;
    std::lock_guard lock(m_);
    auto it = history_.find(rest_after(r.path(), HISTORY_PREFIX));
    if (it == history_.end()) return Reply::json({{"success", false}, {"data", nullptr}}, 404);
    return Reply::json(it->second);
  });
}

// Takes no lock itself; callers must already hold m_. Skin ids come from list positions, so after
// an upload the new skin is skin-0 and the former skin-0 becomes skin-1.
Reply Vendor::profile_reply() const {
  nlohmann::json skins = nlohmann::json::array();
  for (std::size_t i = 0; i < skins_.size(); ++i)
    skins.push_back({{"id", fmt::format("skin-{}", i)}, {"state", skins_[i].state}, {"url", skins_[i].url},
                     {"variant", skins_[i].variant}, {"textureKey", "k"}});
  nlohmann::json capes = nlohmann::json::array();
  for (const ProfileCape& c : capes_) capes.push_back({{"id", "c"}, {"state", c.state}, {"url", "u"}, {"alias", c.alias}});
  return Reply::json({{"id", PROFILE_ID}, {"name", name_}, {"skins", skins}, {"capes", capes}});
}

std::optional<Reply> Vendor::scripted(Endpoint e) {
  std::lock_guard lock(m_);
  auto it = scripts_.find(e);
  // A used-up queue stays in the map, so empty has to be treated like absent.
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  Reply r = it->second.front();
  it->second.pop_front();
  return r;
}

void Vendor::set_token(std::string token) {
  std::lock_guard lock(m_);
  token_ = std::move(token);
}
// Replaces the whole profile; leaving out capes clears any set before.
void Vendor::set_profile(std::string name, std::vector<ProfileSkin> skins, std::vector<ProfileCape> capes) {
  std::lock_guard lock(m_);
  name_ = std::move(name);
  skins_ = std::move(skins);
  capes_ = std::move(capes);
}
std::vector<ProfileSkin> Vendor::skins() const {
  std::lock_guard lock(m_);
  return skins_;
}
// Reusing a name replaces the PNG behind the same URL.
std::string Vendor::add_texture(const std::string& name, std::string png) {
  std::lock_guard lock(m_);
  textures_[name] = std::move(png);
  return fmt::format("http://{}{}{}", TEXTURE_HOST, TEXTURE_PREFIX, name);
}
// Does not lock, since set_session_properties does and locking twice would deadlock.
void Vendor::set_session_skin(const std::string& id, const std::string& texture_url) {
  set_session_properties(id, session_textures(id, texture_url));
}
void Vendor::set_session_follows_uploads(bool on) {
  std::lock_guard lock(m_);
  session_follows_ = on;
}
void Vendor::set_session_properties(const std::string& id, nlohmann::json properties) {
  std::lock_guard lock(m_);
  session_[id] = std::move(properties);
}
void Vendor::set_history(const std::string& id, nlohmann::json reply) {
  std::lock_guard lock(m_);
  history_[id] = std::move(reply);
}
// Appends to what is still queued: scripting a 401 and then a 429 yields both in that order before
// normal answers resume.
void Vendor::script(Endpoint endpoint, std::vector<Reply> replies) {
  std::lock_guard lock(m_);
  auto& q = scripts_[endpoint];
  for (Reply& r : replies) q.push_back(std::move(r));
}
std::vector<FormPart> Vendor::last_upload() const {
  std::lock_guard lock(m_);
  return last_upload_;
}
std::size_t Vendor::uploads() const {
  std::lock_guard lock(m_);
  return uploads_;
}

}  // namespace fakes::skins
