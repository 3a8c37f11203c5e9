/*
 * Reads and changes the skin of a Minecraft account over HTTP and finds other players' skins
 * through the session service. The send functions return a raw response, which read_profile_answer
 * turns into a CurrentSkin by parsing the profile, fetching the active texture and looking for the
 * same pixels in the library. Session lookups take another path: a file cache, then the session
 * profile with its Base64 payload, then the texture, with an old cached copy as the last resort.
 * Both paths download through fetch_texture, which holds the host rule and the size cap. File and
 * library work is handed to lib::run_blocking.
 */
#include "skin/profile.hpp"

#include <sys/stat.h>

#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "core/user_error.hpp"
#include "core/runtime.hpp"
#include "http/network.hpp"
#include "paths/data_folders.hpp"
#include "paths/safe_name.hpp"
#include "skin/image.hpp"
#include "skin/library.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "util/record.hpp"

namespace skin {

namespace fs = std::filesystem;
using util::record::field;
using util::record::required;

constexpr auto record_table(const McTexture*) {
  return util::record::table<McTexture>("McTexture", field("url", &McTexture::url),
                                        field("state", &McTexture::state), field("variant", &McTexture::variant));
}
constexpr auto record_table(const McCape*) {
  return util::record::table<McCape>("McCape", field("state", &McCape::state), field("alias", &McCape::alias));
}
// Of the profile's fields only the name is marked required; the lists of skins and capes are not.
constexpr auto record_table(const McProfileFull*) {
  return util::record::table<McProfileFull>("McProfileFull", field("name", &McProfileFull::name, required),
                                            field("skins", &McProfileFull::skins),
                                            field("capes", &McProfileFull::capes));
}

namespace {

struct Property {
  std::string name;
  std::string value;
};
struct SessionProfile {
  std::vector<Property> properties;
};
struct TextureRef {
  std::string url;
};
struct Textures {
  // Optional, so a payload without a skin still parses; session_texture then ends with nothing.
  // The member is spelled like its JSON key.
  std::optional<TextureRef> SKIN;
};
struct TexturePayload {
  Textures textures;
};

constexpr auto record_table(const Property*) {
  return util::record::table<Property>("Property", field("name", &Property::name, required),
                                       field("value", &Property::value, required));
}
constexpr auto record_table(const SessionProfile*) {
  return util::record::table<SessionProfile>("SessionProfile",
                                             field("properties", &SessionProfile::properties, required));
}
constexpr auto record_table(const TextureRef*) {
  return util::record::table<TextureRef>("TextureRef", field("url", &TextureRef::url, required));
}
constexpr auto record_table(const Textures*) {
  return util::record::table<Textures>("Textures", field("SKIN", &Textures::SKIN));
}
constexpr auto record_table(const TexturePayload*) {
  return util::record::table<TexturePayload>("TexturePayload",
                                             field("textures", &TexturePayload::textures, required));
}

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The path is appended to PROFILE_ORIGIN as it stands, so it has to bring its own leading slash.
http::Request profile_request(std::shared_ptr<http::Client> client, std::string_view method, std::string_view path,
                              const std::string& token) {
  http::Request q = http::request(std::move(client), method, std::string(PROFILE_ORIGIN) + std::string(path));
  q.authorization("Bearer " + token);
  return q;
}

// A cache file is fresh while at most 900 whole seconds have passed since it was written.
bool cache_fresh(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto now_s = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // A time in the future, as after the clock was set back, gives a negative age. That would pass
  // the test below and keep the file fresh until the clock caught up.
  if (st.st_mtime > now_s) return false;
  // An age of 900 seconds is still fresh, 901 is not.
  return now_s - st.st_mtime <= 900;
}

// The cache file holds the plain PNG bytes and is encoded on each read. Age is not looked at here,
// so the same function serves fresh and stale copies; it does file work and belongs inside
// lib::run_blocking.
std::optional<std::string> read_cache(std::string_view id) {
  lib::Result<std::string> bytes = util::read_file(cached_skin_path(id));
  if (!bytes.ok()) return std::nullopt;
  return util::base64_encode(*bytes);
}

// Steps from the session profile to the texture bytes; nothing on any failure.
lib::Task<std::optional<std::string>> session_texture(std::shared_ptr<http::Client> client, std::string id) {
  auto answer = co_await http::send_with_retry(client, std::string(SESSION_ORIGIN) + "/session/minecraft/profile/" + id);
  if (!answer.ok()) co_return std::nullopt;
  auto body = co_await http::read_body_capped(std::move(*answer), MAX_SESSION_PROFILE_BYTES);
  if (!body.ok()) co_return std::nullopt;
  auto profile = util::record::parse<SessionProfile>(*body);
  if (!profile.ok()) co_return std::nullopt;
  // Points into profile, which stays unchanged in this coroutine for as long as the pointer is
  // used. The first property with the name wins.
  const Property* textures = nullptr;
  for (const Property& p : profile->properties)
    if (p.name == "textures") {
      textures = &p;
      break;
    }
  if (!textures) co_return std::nullopt;
  // The payload's JSON is small; a longer text is not decoded.
  PngText decoded = decode_png_text(textures->value, MAX_SESSION_PROFILE_BYTES);
  if (!decoded.bytes) {
    util::log_error("profile textures decode", decoded.too_long ? "text too long" : "invalid base64");
    co_return std::nullopt;
  }
  auto payload = util::record::parse<TexturePayload>(*decoded.bytes);
  if (!payload.ok() || !payload->textures.SKIN) co_return std::nullopt;
  // The address comes out of the payload unchecked; fetch_texture applies the host rule before
  // anything is sent.
  auto bytes = co_await fetch_texture(client, payload->textures.SKIN->url);
  if (!bytes.ok()) co_return std::nullopt;
  co_return std::move(*bytes);
}

}  // namespace

lib::Result<McProfileFull> parse_profile(std::string_view body) {
  auto parsed = util::record::parse<McProfileFull>(body);
  if (!parsed.ok()) return lib::fail(http::decode_error(parsed.error().message));
  return std::move(*parsed);
}

// Absent values are written as null rather than left out, so the object has the same keys each
// time.
util::json::Json current_skin_json(const CurrentSkin& s) {
  util::json::Json j = util::json::Json::object();
  j["name"] = s.name;
  j["variant"] = s.variant ? util::json::Json(*s.variant) : util::json::Json(nullptr);
  j["png"] = s.png ? util::json::Json(*s.png) : util::json::Json(nullptr);
  j["mojang_capes"] = s.mojang_capes;
  j["worn_file"] = s.worn_file ? util::json::Json(*s.worn_file) : util::json::Json(nullptr);
  return j;
}

// Compares without regard to ASCII case, so "ACTIVE" and "active" both count.
bool is_active(std::string_view state) { return lower_ascii(state) == "active"; }

Multipart skin_upload_form(std::string_view variant, std::string_view png) {
  // The boundary must not occur inside the PNG, whose bytes are arbitrary; twelve random bytes
  // make a clash practically impossible.
  std::string boundary = "------------------------" + util::to_hex(util::random_bytes(12));
  std::string body;
  // Each delimiter line is the boundary with two more dashes in front, and the last one has two
  // behind it as well. The empty line after the headers and the line break before each delimiter
  // belong to the format, not to the content.
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"variant\"\r\n\r\n";
  body += variant;
  body += "\r\n--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"file\"; filename=\"skin.png\"\r\n";
  body += "Content-Type: image/png\r\n\r\n";
  body += png;
  body += "\r\n--" + boundary + "--\r\n";
  // The content type names the boundary without the two extra dashes, and it must be the one used
  // in this body.
  return {std::move(body), "multipart/form-data; boundary=" + boundary};
}

lib::Task<lib::Result<http::Response>> send_profile_read(std::shared_ptr<http::Client> client, std::string token) {
  co_return co_await http::send(profile_request(std::move(client), "GET", "/minecraft/profile", token));
}

// The parameters are taken by value because the coroutine may still need them after the caller's
// own strings are gone.
lib::Task<lib::Result<http::Response>> send_skin_upload(std::shared_ptr<http::Client> client, std::string token,
                                                        std::string variant, std::string png) {
  http::Request q = profile_request(std::move(client), "POST", "/minecraft/profile/skins", token);
  Multipart form = skin_upload_form(variant, png);
  q.body(std::move(form.body), std::move(form.content_type));
  co_return co_await http::send(std::move(q));
}

lib::Task<lib::Result<http::Response>> send_skin_reset(std::shared_ptr<http::Client> client, std::string token) {
  co_return co_await http::send(profile_request(std::move(client), "DELETE", "/minecraft/profile/skins/active", token));
}

// The action is a verb phrase that has to fit after "Couldn't": "change the skin" gives "Couldn't
// change the skin — try again in a moment." The statuses with a sentence of their own are not
// logged.
lib::CommandError profile_status_error(std::string_view action, int status) {
  switch (status) {
    case 400:
    case 415:
      return lib::CommandError::state("Mojang rejected that image. It has to be a 64×64 PNG skin.");
    case 401:
    case 403:
      return lib::CommandError::auth("Minecraft refused the sign-in for this account — sign out and back in.");
    case 429:
      return lib::CommandError::state(
          "Mojang is rate-limiting skin changes right now (20 per minute) — wait a moment and try again.");
    default:
      util::log_error(action, fmt::format("HTTP {}", status));
      return lib::CommandError::state(fmt::format("Couldn't {} — try again in a moment.", action));
  }
}

// Fails only when the status, the body or the profile is bad. Trouble with the texture or the
// library comparison leaves png or worn_file empty and still returns the name and the capes.
lib::Task<lib::Result<CurrentSkin>> read_profile_answer(std::shared_ptr<http::Client> client, http::Response answer,
                                                        std::string action) {
  int status = answer.status();
  if (status < 200 || status > 299) co_return lib::fail(profile_status_error(action, status));
  auto body = co_await http::response_bytes(std::move(answer));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto profile = parse_profile(*body);
  if (!profile.ok()) co_return lib::fail(std::move(profile).error());

  CurrentSkin out;
  out.name = profile->name;
  // Points into profile->skins; the profile is not changed below, so the pointer stays valid
  // across the awaits.
  const McTexture* active = nullptr;
  for (const McTexture& t : profile->skins)
    if (is_active(t.state)) {
      active = &t;
      break;
    }
  if (active) {
    // Lower-cased to match the library's spelling, so "SLIM" becomes "slim".
    out.variant = lower_ascii(active->variant);
    if (!active->url.empty()) {
      auto bytes = co_await fetch_texture(client, active->url);
      if (bytes.ok()) {
        out.png = util::base64_encode(*bytes);
        std::string worn = *bytes;
        // The closure owns its copy of the bytes, as it runs away from this coroutine. It compares
        // decoded pixels, so a PNG that was compressed differently still matches; with duplicates,
        // the first in library order is reported.
        auto match = [worn]() -> std::optional<std::string> {
          std::optional<SkinIdentity> id = image_identity(worn);
          if (!id) return std::nullopt;
          for (const auto& [meta, known] : library_identities())
            if (known == *id) return meta.file;
          return std::nullopt;
        };
        // Decoding the whole library takes the library lock and reads many files, too much for the
        // thread that runs the coroutines.
        auto found = co_await lib::run_blocking(std::move(match));
        if (found.ok()) out.worn_file = std::move(*found);
      }
    }
  }
  for (const McCape& c : profile->capes)
    if (is_active(c.state) && !c.alias.empty()) out.mojang_capes.push_back(c.alias);
  co_return out;
}

bool texture_url_allowed(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    // The closing slash ends the host name. Without it, a longer host that merely begins with
    // TEXTURE_HOST would match as well.
    std::string prefix = std::string(scheme) + std::string(TEXTURE_HOST) + "/";
    if (url.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

lib::Task<lib::Result<std::string>> fetch_texture(std::shared_ptr<http::Client> client, std::string url) {
  if (!texture_url_allowed(url)) {
    util::log_error("texture host", url);
    co_return lib::fail(lib::CommandError::state("That skin is hosted somewhere Ostrel doesn't trust."));
  }
  if (url.starts_with("http://")) url.replace(0, 7, "https://");
  // A redirect is an answer here, not followed: the texture comes from the texture host or not at all.
  std::shared_ptr<http::Client> direct = client->network().client({.follow_redirects = false});
  auto answer = co_await http::send_with_retry(direct, url);
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  // Since redirects are not followed, a 3xx answer ends here as an error too.
  if (answer->status() < 200 || answer->status() > 299)
    co_return lib::fail(http::status_error(answer->status(), url));
  co_return co_await http::read_body_capped(std::move(*answer), MAX_TEXTURE_BYTES);
}

// Tries three sources in turn: a cache file that is still fresh, the session service, then a cache
// file of any age. The result is Base64 text whichever source supplied it.
lib::Task<std::optional<std::string>> fetch_session_skin(std::shared_ptr<http::Client> client, std::string id) {
  // The id becomes part of a file name. One that fails the check is still looked up online, but
  // the cache is neither read nor written for it.
  bool cacheable = paths::is_safe_name(id);
  if (cacheable) {
    auto fresh_copy = [id]() -> std::optional<std::string> {
      if (!cache_fresh(cached_skin_path(id))) return std::nullopt;
      return read_cache(id);
    };
    auto cached = co_await lib::run_blocking(std::move(fresh_copy));
    // Two layers are tested: whether the blocking call succeeded, and whether it found a fresh
    // copy.
    if (cached.ok() && *cached) co_return std::move(**cached);
  }
  std::optional<std::string> bytes = co_await session_texture(client, id);
  if (bytes) {
    std::string b64 = util::base64_encode(*bytes);
    if (cacheable) {
      std::string data = *bytes;
      // A failure to store is ignored, since the skin is already in hand; the next call just
      // fetches it again.
      auto store = [id, data] {
        std::error_code ec;
        fs::create_directories(paths::cache_dir(), ec);
        return util::write_file_atomic(cached_skin_path(id), data);
      };
      (void)co_await lib::run_blocking(std::move(store));
    }
    co_return b64;
  }
  if (!cacheable) co_return std::nullopt;
  // Reached only when the session lookup gave nothing, so an outdated skin is preferred to none.
  auto stale_copy = [id] { return read_cache(id); };
  auto stale = co_await lib::run_blocking(std::move(stale_copy));
  if (!stale.ok()) co_return std::nullopt;
  co_return std::move(*stale);
}

// Puts the id into the name unchecked; callers test it with is_safe_name first. These files lie in
// the cache folder, apart from the library's files, which also start with "skin-".
fs::path cached_skin_path(std::string_view id) { return paths::cache_dir() / fmt::format("skin-{}.png", id); }

lib::Status forget_cached_skin(std::string_view id) {
  // Nothing is ever cached under such an id, so there is nothing to forget and the call succeeds.
  if (!paths::is_safe_name(id)) return {};
  std::error_code ec;
  // fs::remove returns false with no error set when the file is missing. That case is reported as
  // no_such_file_or_directory, so forgetting a skin that was not cached is a failure here.
  if (!fs::remove(cached_skin_path(id), ec) || ec) return lib::fail(util::io_error(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)));
  return {};
}

}  // namespace skin
