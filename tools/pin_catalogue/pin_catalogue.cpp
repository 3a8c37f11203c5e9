/*
 * Fills the marked entries of a catalogue text with answers from a PinSource and returns the new
 * text. fill_catalogue parses the text, lets one Filler learn the project ids from entries that
 * already carry a file address, and only then has it fill entry by entry. The Filler asks through
 * its caches, checks each answer, and touches the entry after the checks. A build or icon it
 * cannot settle becomes a line in the Report and the run goes on.
 */
#include "pin_catalogue/pin_catalogue.hpp"

#include <map>
#include <regex>

#include <fmt/format.h>

#include "drops/catalogue.hpp"
#include "paths/safe_name.hpp"
#include "util/json.hpp"

namespace pin_catalogue {

namespace {

using util::json::Json;

const std::string kMarker(drops::kNotPinned);
// The groups are project id, version id and file name. regex_match has to cover the whole address,
// so a query, a fragment or a further path segment is refused.
const std::regex kFileUrl(R"(https://cdn\.modrinth\.com/data/([A-Za-z0-9]{8})/versions/([A-Za-z0-9]{8})/([^/?#]+))");
const std::regex kIconUrl(R"(https://cdn\.modrinth\.com/data/([A-Za-z0-9]{8})/[^/?#]+)");

bool is_marker(const Json& v) { return v.is_string() && v.get<std::string>() == kMarker; }

// Brings a name into the form it has in the address: "a+b.jar" becomes "a%2Bb.jar". Other
// characters are copied as they are.
std::string plus_encoded(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '+' ? std::string("%2B") : std::string(1, c);
  return out;
}

// Characters outside A to F pass through unchanged; refusing them is left to hex128.
std::string lower_hex(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Refuses upper-case digits, so lower_hex has to run first.
bool hex128(const std::string& s) {
  if (s.size() != 128) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// One Filler serves a whole run, since the caches and the slug-to-project table must span all
// drops. It keeps references to the source and the report, which have to outlive it.
class Filler {
 public:
  Filler(PinSource& source, Report& report, std::vector<std::string> drop_ids)
      : source_(source), report_(report), drop_ids_(std::move(drop_ids)) {}

  void learn(const Json& entry) {
    std::smatch m;
    const std::string url = entry.value("url", "");
    // An address that is still the marker does not match and teaches nothing. emplace keeps the
    // first project seen for a slug.
    if (std::regex_match(url, m, kFileUrl)) project_of_.emplace(entry.value("slug", ""), m[1].str());
  }

  void fill(const std::string& drop, Json& entry) {
    const std::string slug = entry.value("slug", "");
    const std::string version = entry.value("version_number", "");
    const std::string label = fmt::format("{} {} {}", drop, slug, version);
    bool needs_file = false;
    // One marked field is enough to fetch all four again, because they are overwritten together
    // from the same file.
    for (const char* key : {"filename", "url", "sha512", "size"})
      if (is_marker(entry[key])) needs_file = true;
    bool needs_icon = entry.contains("icon") && is_marker(entry["icon"]);
    if (!needs_file && !needs_icon) {
      ++report_.already_pinned;
      return;
    }
    bool changed = false;
    if (needs_file) {
      auto file = find_file(drop, slug, version, entry.value("channel", ""), label);
      // Leaving here skips the icon as well.
      if (!file) return;  // reported; the entry stays as it was
      entry["filename"] = file->filename;
      entry["url"] = file->url;
      entry["sha512"] = file->sha512;
      entry["size"] = file->size;
      changed = true;
    }
    if (needs_icon) {
      // A failed icon does not undo the file fields, so an entry can appear under both filled and
      // problems.
      if (auto icon = find_icon(drop, slug, label)) {
        // The outer optional says whether the lookup worked, the inner one whether the project has
        // an icon. No icon is written as null, which is not the marker, so a later run does not
        // ask again.
        entry["icon"] = *icon ? Json(**icon) : Json(nullptr);
        changed = true;
      }
    }
    if (changed) report_.filled.push_back(label);
  }

 private:
  std::optional<RemoteFile> find_file(const std::string& drop, const std::string& slug, const std::string& version,
                                      const std::string& channel, const std::string& label) {
    // The build is known by its version number; it may be listed under another drop's game version.
    std::vector<std::string> order = {drop};
    // The entry's own drop stays in front; the others are asked only when the version is not
    // listed there.
    for (const auto& d : drop_ids_)
      if (d != drop) order.push_back(d);
    // Points into versions_, a std::map, whose elements stay in place when later lookups insert
    // more.
    const RemoteVersion* found = nullptr;
    for (const auto& game : order) {
      const auto* list = versions(slug, game, label);
      // A failed request ends the search without trying the remaining drops; versions() has
      // already reported it.
      if (!list) return std::nullopt;
      for (const auto& v : *list)
        if (v.version_number == version) {
          found = &v;
          break;
        }
      if (found) break;
    }
    if (!found) {
      report_.problems.push_back(fmt::format("{}: no build with this version number on Modrinth", label));
      return std::nullopt;
    }
    if (found->files.empty()) {
      report_.problems.push_back(fmt::format("{}: the build has no files", label));
      return std::nullopt;
    }
    // The first file is the fallback when none is flagged primary.
    RemoteFile file = found->files.front();
    for (const auto& f : found->files)
      if (f.primary) {
        file = f;
        break;
      }
    file.sha512 = lower_hex(file.sha512);
    std::smatch m;
    if (!std::regex_match(file.url, m, kFileUrl) || m[3].str() != plus_encoded(file.filename)) {
      report_.problems.push_back(fmt::format("{}: file address {} is not a mod CDN address of its file", label, file.url));
      return std::nullopt;
    }
    if (!paths::is_safe_name(file.filename)) {
      report_.problems.push_back(fmt::format("{}: unsafe file name {}", label, file.filename));
      return std::nullopt;
    }
    if (!hex128(file.sha512) || file.size == 0) {
      report_.problems.push_back(fmt::format("{}: the file's digest or size is missing", label));
      return std::nullopt;
    }
    // emplace changes nothing for a known slug, so the iterator then shows the earlier project to
    // compare with. This stands after the file checks so that a rejected file cannot fix the
    // project for later entries.
    auto [it, fresh] = project_of_.emplace(slug, m[1].str());
    if (it->second != m[1].str()) {
      report_.problems.push_back(fmt::format("{}: project {} differs from {} in another drop", label, m[1].str(), it->second));
      return std::nullopt;
    }
    // A different channel is only reported, and the file is still used. An empty channel skips the
    // comparison.
    if (!channel.empty() && found->version_type != channel)
      report_.problems.push_back(
          fmt::format("{}: filled, but Modrinth calls this build {} where the catalogue says {}", label,
                      found->version_type, channel));
    return file;
  }

  // The icon, or nothing when it could not be had (reported); an icon-less project gives nullopt inside.
  std::optional<std::optional<std::string>> find_icon(const std::string& drop, const std::string& slug,
                                                      const std::string& label) {
    // Cached by slug alone, so later drops reuse the first answer, including "has no icon".
    // Failures are not cached, and the next entry with this slug asks again.
    auto cached = icons_.find(slug);
    if (cached == icons_.end()) {
      auto r = source_.icon(slug, drop);
      if (!r.ok()) {
        report_.problems.push_back(fmt::format("{}: icon: {}", label, lib::fmt_command_error(r.error())));
        return std::nullopt;
      }
      cached = icons_.emplace(slug, *r).first;
    }
    const auto& icon = cached->second;
    if (icon) {
      std::smatch m;
      auto project = project_of_.find(slug);
      // While no project is known for the slug, only the form of the address is checked.
      if (!std::regex_match(*icon, m, kIconUrl) || (project != project_of_.end() && m[1].str() != project->second)) {
        report_.problems.push_back(fmt::format("{}: icon {} is not in the project's folder on the mod CDN", label, *icon));
        return std::nullopt;
      }
    }
    return icon;
  }

  // Returns the cached list, or null once the failure is reported. An empty list is cached like
  // any other answer, a failure is not.
  const std::vector<RemoteVersion>* versions(const std::string& slug, const std::string& game, const std::string& label) {
    auto key = std::make_pair(slug, game);
    auto it = versions_.find(key);
    if (it == versions_.end()) {
      auto r = source_.versions(slug, game);
      if (!r.ok()) {
        report_.problems.push_back(fmt::format("{}: {}", label, lib::fmt_command_error(r.error())));
        return nullptr;
      }
      it = versions_.emplace(key, std::move(r).value()).first;
    }
    return &it->second;
  }

  PinSource& source_;
  Report& report_;
  std::vector<std::string> drop_ids_;
  std::map<std::pair<std::string, std::string>, std::vector<RemoteVersion>> versions_;
  std::map<std::string, std::optional<std::string>> icons_;
  std::map<std::string, std::string> project_of_;
};

}  // namespace

lib::Result<std::string> fill_catalogue(std::string_view text, PinSource& source, Report& report) {
  // The catalogue's own reader first: the tool never writes a text the launcher would refuse.
  if (auto check = drops::parse_catalogue_text(text); !check.ok()) return lib::fail(std::move(check).error());
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const std::exception& e) {
    return lib::fail(lib::CommandError::json(e.what()));
  }
  std::vector<std::string> drop_ids;
  for (auto it = doc["drops"].begin(); it != doc["drops"].end(); ++it) drop_ids.push_back(it.key());
  Filler filler(source, report, drop_ids);
  // The project ids of the pinned entries first, so every fill is checked against them.
  for (auto it = doc["drops"].begin(); it != doc["drops"].end(); ++it)
    for (const auto& entry : it.value()) filler.learn(entry);
  for (auto it = doc["drops"].begin(); it != doc["drops"].end(); ++it)
    for (auto& entry : it.value()) filler.fill(it.key(), entry);
  std::string out = util::json::dump_pretty(doc) + "\n";
  // The result must pass the same reader as the input; otherwise the caller gets an error and no
  // text, although the report may already list filled entries.
  if (auto check = drops::parse_catalogue_text(out); !check.ok()) return lib::fail(std::move(check).error());
  return out;
}

}  // namespace pin_catalogue
