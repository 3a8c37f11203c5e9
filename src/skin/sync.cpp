/*
 * Gathers skins from several sources into one list of candidates, then adds to the library those
 * whose pixels it doesn't hold yet. sync_account_skins drives the phases in order: remove repeats,
 * read the account profile, read the launcher's file, ask the history service, add what is new. A
 * failed profile read ends the sync with an error, while a launcher file or history reply that
 * can't be used just contributes nothing. Library and launcher file work goes through
 * lib::run_blocking, and HistoryRequests is the state shared between syncs.
 */
#include "skin/sync.hpp"

#include <fmt/format.h>

#include <map>

#include "http/test_config.hpp"
#include "import/locate.hpp"
#include "skin/image.hpp"
#include "skin/library.hpp"
#include "skin/profile.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "core/runtime.hpp"

namespace skin {

using util::record::field;

namespace {

struct LauncherSkin {
  std::string name;
  std::string skinImage;
  bool slim = false;
};
struct LauncherSkins {
  std::map<std::string, LauncherSkin> customSkins;
};
struct CraftySkin {
  std::string texture;
  std::optional<std::string> changed_at;
  bool slim = false;
};
struct CraftyData {
  std::vector<CraftySkin> skins;
};
struct CraftyPlayer {
  std::optional<CraftyData> data;
};

// The pointer parameter is unnamed and never read: its type alone selects the overload for a
// record. The strings are the JSON keys, so they must match the text being parsed even if a member
// is renamed.
constexpr auto record_table(const LauncherSkin*) {
  return util::record::table<LauncherSkin>("LauncherSkin", field("name", &LauncherSkin::name),
                                           field("skinImage", &LauncherSkin::skinImage),
                                           field("slim", &LauncherSkin::slim));
}
constexpr auto record_table(const LauncherSkins*) {
  return util::record::table<LauncherSkins>("LauncherSkins", field("customSkins", &LauncherSkins::customSkins));
}
constexpr auto record_table(const CraftySkin*) {
  return util::record::table<CraftySkin>("CraftySkin", field("texture", &CraftySkin::texture),
                                         field("changed_at", &CraftySkin::changed_at),
                                         field("slim", &CraftySkin::slim));
}
constexpr auto record_table(const CraftyData*) {
  return util::record::table<CraftyData>("CraftyData", field("skins", &CraftyData::skins));
}
constexpr auto record_table(const CraftyPlayer*) {
  return util::record::table<CraftyPlayer>("CraftyPlayer", field("data", &CraftyPlayer::data));
}

// One skin waiting to be added, whatever its source: png holds decoded bytes, not Base64, and
// variant is "slim" or "classic".
struct Candidate {
  std::string name;
  std::string png;
  std::string variant;
};

std::string variant_of(bool slim) { return slim ? "slim" : "classic"; }

// A Base64 skin text, trimmed; refused unread when it is longer than a skin can be.
std::optional<std::string> decode_skin_text(std::string_view text) {
  return decode_png_text(util::trim_unicode_space(text), MAX_SKIN_BYTES).bytes;
}

// Phase 1: entries repeating the pixels of an earlier entry go, with their files.
void remove_repeats() {
  // The first entry with a given identity stays and later ones are listed for removal. Files are
  // dropped only after the loop, so the library doesn't change while its identities are being
  // walked.
  std::vector<SkinIdentity> seen;
  std::vector<std::string> repeats;
  for (auto& [meta, id] : library_identities()) {
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) repeats.push_back(meta.file);
    else seen.push_back(std::move(id));
  }
  drop_library_entries(repeats);
}

// Phase 3: the official launcher's custom skins, in key order.
std::vector<Candidate> launcher_candidates() {
  std::vector<Candidate> out;
  std::optional<std::filesystem::path> dir = import::locate_vanilla_install();
  if (!dir) return out;
  std::optional<std::string> text = util::read_regular_file(*dir / "launcher_custom_skins.json", MAX_LAUNCHER_SKINS_BYTES);
  if (!text) return out;
  auto parsed = util::record::parse<LauncherSkins>(*text);
  if (!parsed.ok()) return out;
  for (const auto& [key, s] : parsed->customSkins) {
    std::string_view image = s.skinImage;
    // The image may be a data URL: in "data:image/png;base64,iVBOR" the marker starts at 15, so 15
    // + 7 = 22 characters go and "iVBOR" is left. Text without the marker is decoded as it stands.
    if (std::size_t at = image.find("base64,"); at != std::string_view::npos) image.remove_prefix(at + 7);
    std::optional<std::string> png = decode_skin_text(image);
    if (!png || !check_skin_png(*png).ok()) continue;
    std::string name(util::trim_unicode_space(s.name));
    out.push_back({name.empty() ? "Launcher skin" : name, std::move(*png), variant_of(s.slim)});
  }
  return out;
}

std::vector<Candidate> history_candidates(std::string_view body) {
  std::vector<Candidate> out;
  auto parsed = util::record::parse<CraftyPlayer>(body);
  if (!parsed.ok() || !parsed->data) return out;
  for (const CraftySkin& s : parsed->data->skins) {
    std::optional<std::string> png = decode_skin_text(s.texture);
    if (!png || !check_skin_png(*png).ok()) continue;
    std::string name = "Older skin";
    // Only the first ten bytes are used, so "2024-03-05T10:00:00Z" gives "Worn 2024-03-05". The
    // cut could split a multi-byte character, hence the UTF-8 check; a shorter or missing value
    // keeps the default name.
    if (s.changed_at && s.changed_at->size() >= 10 && util::valid_utf8(s.changed_at->substr(0, 10)))
      name = "Worn " + s.changed_at->substr(0, 10);
    out.push_back({std::move(name), std::move(*png), variant_of(s.slim)});
  }
  return out;
}

// Phase 5: what is new goes to the end of the library until it is full.
SkinSyncResult add_new(const std::vector<Candidate>& candidates) {
  SkinSyncResult r;
  // Starts with the library's identities and grows with each addition, so a picture offered by two
  // sources is added once, under the earlier candidate's name. With an empty library and three
  // valid candidates, the third repeating the first, found is 3 and added is 2. The first failed
  // addition ends the loop.
  std::vector<SkinIdentity> known;
  for (auto& [meta, id] : library_identities()) known.push_back(std::move(id));
  for (const Candidate& c : candidates) {
    ++r.found;
    std::optional<SkinIdentity> id = image_identity(c.png);
    if (!id || std::find(known.begin(), known.end(), *id) != known.end()) continue;
    if (!add_to_library(c.name, c.png, c.variant, true).ok()) break;
    known.push_back(std::move(*id));
    ++r.added;
  }
  return r;
}

}  // namespace

bool HistoryRequests::first_request(const std::string& id) {
  // Test and insertion happen under one lock, so two syncs running at once can't both be told they
  // are first for the same id.
  std::lock_guard guard(lock);
  return ids.insert(id).second;
}

std::optional<std::string> history_id(std::string_view profile_id) {
  // A dashed 36-character id loses its four dashes and passes the length test. The result goes
  // into a request path, so anything but hex digits is turned away here.
  std::string id;
  for (char c : profile_id) {
    if (c == '-') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    id.push_back(c);
  }
  if (id.size() != 32) return std::nullopt;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  return id;
}

util::json::Json sync_result_json(const SkinSyncResult& r) {
  util::json::Json j = util::json::Json::object();
  j["added"] = r.added;
  j["found"] = r.found;
  return j;
}

lib::Task<lib::Result<SkinSyncResult>> sync_account_skins(std::shared_ptr<http::Client> client,
                                                          HistoryRequests& requested, std::string profile_id,
                                                          std::string token, bool history) {
  // Runs before anything is added, so entries dropped here no longer take up room. Its outcome is
  // ignored: a failed tidy doesn't stop the sync.
  auto tidy = [] { remove_repeats(); };
  (void)co_await lib::run_blocking(std::move(tidy));

  std::vector<Candidate> candidates;
  auto answer = co_await send_profile_read(client, token);
  if (!answer.ok()) co_return lib::fail(std::move(answer).error());
  int status = answer->status();
  if (status < 200 || status > 299) co_return lib::fail(profile_status_error("read your skin history", status));
  auto body = co_await http::response_bytes(std::move(*answer));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  auto profile = parse_profile(*body);
  if (!profile.ok()) co_return lib::fail(std::move(profile).error());
  // Counts only inactive skins that downloaded and passed the check, so the numbers have no gaps:
  // active, inactive, broken, inactive become "Current skin", "Account skin 1" and "Account skin
  // 2".
  unsigned others = 0;
  for (const McTexture& t : profile->skins) {
    if (t.url.empty()) continue;
    auto bytes = co_await fetch_texture(client, t.url);
    if (!bytes.ok() || !check_skin_png(*bytes).ok()) continue;
    std::string name = is_active(t.state) ? std::string("Current skin") : fmt::format("Account skin {}", ++others);
    std::string v = t.variant;
    for (char& c : v)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    candidates.push_back({std::move(name), std::move(*bytes), v == "slim" ? "slim" : "classic"});
  }

  auto launcher = [] { return launcher_candidates(); };

  auto from_launcher = co_await lib::run_blocking(std::move(launcher));
  if (from_launcher.ok())
    for (Candidate& c : *from_launcher) candidates.push_back(std::move(c));

  std::optional<std::string> id = history ? history_id(profile_id) : std::nullopt;
  // The id is recorded before the request goes out, so a failed request also counts as asked. With
  // history off, id is empty and nothing is recorded or sent.
  if (id && requested.first_request(*id)) {
    http::Request q = http::request(client, "GET", fmt::format("{}/api/v2/players/{}", HISTORY_ORIGIN, *id));
    q.timeout(std::chrono::duration_cast<std::chrono::milliseconds>(http::scaled(std::chrono::seconds(20))));
    auto reply = co_await http::send(std::move(q));
    if (reply.ok() && reply->status() >= 200 && reply->status() <= 299) {
      auto text = co_await http::read_body_capped(std::move(*reply), MAX_HISTORY_BYTES);
      if (text.ok())
        for (Candidate& c : history_candidates(*text)) candidates.push_back(std::move(c));
    }
  }

  auto add = [candidates] { return add_new(candidates); };
  auto result = co_await lib::run_blocking(std::move(add));
  if (!result.ok()) co_return lib::fail(std::move(result).error());
  co_return *result;
}

}  // namespace skin
