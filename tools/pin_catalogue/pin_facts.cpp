/*
 * Merges a text of pin facts into a catalogue text without asking any service. apply indexes the
 * catalogue by drop and slug, gathers the facts into one table, and has Facts::pin turn each into
 * a Pin. Only when all of them have been worked out does it write the pins into its parsed
 * catalogue and dump that. Malformed or contradictory facts end the run with an error, while facts
 * that are merely too few leave the entry as it was.
 */
#include "pin_catalogue/pin_facts.hpp"

#include <map>
#include <optional>
#include <regex>
#include <set>

#include <fmt/format.h>

#include "paths/safe_name.hpp"
#include "util/json.hpp"

namespace pin_facts {

namespace {

using util::json::Json;

constexpr std::string_view kMarker = "not pinned yet";
const std::regex kFileUrl(R"(https://cdn\.modrinth\.com/data/([A-Za-z0-9]{8})/versions/([A-Za-z0-9]{8})/([^/?#]+))");
const std::regex kId("[A-Za-z0-9]{8}");

bool is_marker(const Json& v) { return v.is_string() && v.get<std::string>() == kMarker; }

// Upper-case digits are refused, and nothing here converts them.
bool is_hex128(const std::string& s) {
  if (s.size() != 128) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Letters, digits and ". _ - +": the characters whose place in a CDN address is known.
bool plain_jar_name(const std::string& name) {
  // The length test refuses a bare ".jar" and must come before compare, since size() - 4 would
  // wrap around for a shorter name.
  if (!paths::is_safe_name(name) || name.size() <= 4 || name.compare(name.size() - 4, 4, ".jar") != 0) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-' || c == '+';
    if (!ok) return false;
  }
  return true;
}

// The file name as it stands in a CDN address: each plus sign written %2B.
std::string encoded_name(std::string_view filename) {
  std::string out;
  for (char c : filename) {
    if (c == '+') out += "%2B";
    else out += c;
  }
  return out;
}

// One pin worked out of the facts of an entry.
struct Pin {
  PinSource source;
  std::string filename, url, sha512, project;
  // Set only for complete entries; for the others apply writes null.
  std::optional<std::uint64_t> size;
  std::optional<std::string> icon;
};

class Facts {
 public:
  // The label, "drop slug", goes into each fault so that the message leads to the entry.
  explicit Facts(std::string label) : label_(std::move(label)) {}

  lib::CommandError fault(std::string_view what) const {
    return lib::CommandError::state(fmt::format("pin facts for {}: {}", label_, what));
  }

  // A text field: nothing when absent; a fault when present with another type.
  lib::Result<std::optional<std::string>> text(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    // A JSON null counts as absent, not as a wrong type.
    if (it == obj.end() || it->is_null()) return std::optional<std::string>();
    if (!it->is_string()) return lib::fail(fault(fmt::format("{} is not a text", key)));
    return std::optional<std::string>(it->get<std::string>());
  }

  // Works out the pin, or nothing when the facts are not enough for one.
  lib::Result<std::optional<Pin>> pin(const Json& facts, bool complete) const {
    if (!facts.is_object()) return lib::fail(fault("the facts are not an object"));
    OSTREL_TRY(auto filename, text(facts, "filename"));
    OSTREL_TRY(auto sha512, text(facts, "sha512"));
    OSTREL_TRY(auto url, text(facts, "url"));
    OSTREL_TRY(auto project, text(facts, "project_id"));
    OSTREL_TRY(auto version, text(facts, "version_id"));
    OSTREL_TRY(auto icon, text(facts, "icon"));
    // A complete entry has to bring its own address; ids alone do not do here, though they do for
    // a partial one.
    if (complete && !(filename && sha512 && url)) return lib::fail(fault("a complete entry lacks its file, address or digest"));
    // Too little is not a fault: name, digest and project_id without version_id or address give an
    // empty result. This comes before the format checks, so the values of such an entry are not
    // examined.
    if (!filename || !sha512 || !(url || (project && version))) return std::optional<Pin>();

    Pin p;
    p.filename = *filename;
    p.sha512 = *sha512;
    p.icon = icon;
    if (!plain_jar_name(p.filename)) return lib::fail(fault(fmt::format("file name {} is not a plain jar name", p.filename)));
    if (!is_hex128(p.sha512)) return lib::fail(fault("the SHA-512 is not 128 lower-case hex digits"));
    // Ids are checked even when an address is given, because they are compared with it below.
    for (const auto& id : {project, version})
      if (id && !std::regex_match(*id, kId)) return lib::fail(fault(fmt::format("id {} is not 8 letters and digits", *id)));
    if (url) {
      std::smatch m;
      if (!std::regex_match(*url, m, kFileUrl)) return lib::fail(fault(fmt::format("{} is not a mod CDN file address", *url)));
      // Both sides are in address form: for "a+b.jar" the address must end in "a%2Bb.jar".
      if (m[3].str() != encoded_name(p.filename))
        return lib::fail(fault(fmt::format("{} does not name the file {}", *url, p.filename)));
      // Ids are optional beside an address, but those given must agree with it.
      if ((project && *project != m[1].str()) || (version && *version != m[2].str()))
        return lib::fail(fault(fmt::format("{} differs from the project and version ids", *url)));
      p.url = *url;
      p.project = m[1].str();
      p.source = complete ? PinSource::complete : PinSource::quoted;
    } else {
      // plain_jar_name has limited the characters by now, so the plus sign is the only one that
      // needs encoding.
      p.url = cdn_address(*project, *version, p.filename);
      p.project = *project;
      p.source = PinSource::composed;
    }
    if (complete) {
      auto size = facts.find("size");
      // The parser marks only non-negative integers as unsigned, so -1, 1.5 and "12" fail here as
      // 0 does.
      if (size == facts.end() || !size->is_number_unsigned() || size->get<std::uint64_t>() == 0)
        return lib::fail(fault("the size is not a positive whole number"));
      p.size = size->get<std::uint64_t>();
    }
    return std::optional<Pin>(std::move(p));
  }

 private:
  std::string label_;
};

// Both input texts come through here; the second argument tells in the message which one failed.
lib::Result<Json> parse(std::string_view text, std::string_view what) {
  try {
    return Json::parse(text);
  } catch (const std::exception& e) {
    return lib::fail(lib::CommandError::json(fmt::format("{}: {}", what, e.what())));
  }
}

}  // namespace

// These words end up in the catalogue's "pin" field and in the pinned list, so changing one
// changes the output.
const char* source_text(PinSource source) {
  switch (source) {
    case PinSource::complete: return "complete";
    case PinSource::quoted: return "quoted";
    case PinSource::composed: return "composed";
  }
  return "complete";
}

// Checks nothing itself; pin() has matched the ids and the name before it calls this.
std::string cdn_address(std::string_view project, std::string_view version, std::string_view filename) {
  return fmt::format("https://cdn.modrinth.com/data/{}/versions/{}/{}", project, version, encoded_name(filename));
}

// Works on its own parsed copy, so a failure at any step returns an error and no half-pinned text.
lib::Result<Applied> apply(std::string_view catalogue_text, std::string_view facts_text) {
  OSTREL_TRY(Json catalogue, parse(catalogue_text, "catalogue"));
  OSTREL_TRY(Json facts, parse(facts_text, "pin facts"));
  if (!catalogue.is_object() || !catalogue.contains("drops") || !catalogue["drops"].is_object())
    return lib::fail(lib::CommandError::state("the catalogue has no drops"));

  // The catalogue's entries by drop and slug.
  std::map<std::pair<std::string, std::string>, Json*> entries;
  for (auto& [drop, list] : catalogue["drops"].items()) {
    if (!list.is_array()) return lib::fail(lib::CommandError::state(fmt::format("drop {} is not a list", drop)));
    for (auto& e : list) {
      if (!e.is_object() || !e.contains("slug") || !e["slug"].is_string() || !e.contains("version_number"))
        return lib::fail(lib::CommandError::state(fmt::format("drop {} has an entry without slug or version", drop)));
      // The pointers hold because nothing below adds to or removes from the drop lists.
      entries[{drop, e["slug"].get<std::string>()}] = &e;
    }
  }

  // Every entry's facts: (drop, slug) -> (facts, version number, whether they are a complete entry).
  struct Given {
    // Borrowed from the parsed facts or from kNoFacts, both of which outlast the table.
    const Json* facts;
    std::string version;
    bool complete;
  };
  std::map<std::pair<std::string, std::string>, Given> given;
  // Both sections of the facts go through here, so a pair is refused as a duplicate whether it
  // stands twice in one section or once in each.
  auto add = [&](std::string drop, std::string slug, const Json* f, std::string version,
                 bool complete) -> lib::Status {
    Facts about(fmt::format("{} {}", drop, slug));
    if (!entries.count({drop, slug})) return lib::fail(about.fault("the catalogue has no such entry"));
    if (!given.emplace(std::make_pair(drop, slug), Given{f, std::move(version), complete}).second)
      return lib::fail(about.fault("given twice"));
    return {};
  };
  // Takes the place of an absent "partial": pin() then sees an object without fields and returns
  // nothing, where a null would be a fault.
  static const Json kNoFacts = Json::object();
  if (facts.contains("drops")) {
    if (!facts["drops"].is_object()) return lib::fail(lib::CommandError::state("pin facts: drops is not an object"));
    for (const auto& [drop, mods] : facts["drops"].items()) {
      if (!mods.is_object()) return lib::fail(lib::CommandError::state(fmt::format("pin facts: drop {} is not an object", drop)));
      for (const auto& [slug, f] : mods.items()) {
        // An absent or non-text version becomes empty and is not reported here; the comparison
        // with the catalogue's version below catches it.
        std::string version = f.is_object() && f.contains("version_number") && f["version_number"].is_string()
                                  ? f["version_number"].get<std::string>()
                                  : std::string();
        OSTREL_CHECK(add(drop, slug, &f, version, true));
      }
    }
  }
  if (facts.contains("missing")) {
    if (!facts["missing"].is_array()) return lib::fail(lib::CommandError::state("pin facts: missing is not a list"));
    for (const auto& m : facts["missing"]) {
      if (!m.is_object() || !m.contains("drop") || !m["drop"].is_string() || !m.contains("slug") ||
          !m["slug"].is_string() || !m.contains("version_number") || !m["version_number"].is_string())
        return lib::fail(lib::CommandError::state("pin facts: a missing entry lacks drop, slug or version_number"));
      const Json* partial = m.contains("partial") && !m["partial"].is_null() ? &m["partial"] : &kNoFacts;
      OSTREL_CHECK(add(m["drop"].get<std::string>(), m["slug"].get<std::string>(), partial,
                       m["version_number"].get<std::string>(), false));
    }
  }

  // Work out every pin before anything changes, so that a slug's project is known in every drop.
  std::map<std::pair<std::string, std::string>, Pin> pins;
  std::map<std::string, std::pair<std::string, std::string>> project_of;  // slug -> (project, drop)
  // The map runs by drop and then slug, in string order, which decides which fault is met first.
  for (const auto& [key, g] : given) {
    const auto& [drop, slug] = key;
    Facts f(fmt::format("{} {}", drop, slug));
    const Json& entry = *entries.at(key);
    // Checked before the pin, so entries with too few facts are covered too: facts for "1.2"
    // against a catalogue at "1.3" stop the run.
    if (!entry["version_number"].is_string() || entry["version_number"].get<std::string>() != g.version)
      return lib::fail(f.fault(fmt::format("version {} is not the catalogue's {}", g.version,
                                           entry["version_number"].dump())));
    OSTREL_TRY(std::optional<Pin> pin, f.pin(*g.facts, g.complete));
    // The entry keeps its markers and is counted among the unpinned below.
    if (!pin) continue;
    // All four fields must still be marked; a value already there is refused even if it equals the
    // fact.
    for (const char* field : {"filename", "url", "sha512", "size"})
      if (!entry.contains(field) || !is_marker(entry[field]))
        return lib::fail(f.fault("the catalogue text pins this entry itself; keep the pin in one place"));
    // Unlike the file fields, an icon may already stand in the catalogue if it is the same one. A
    // null there counts as different.
    if (pin->icon && entry.contains("icon") && !is_marker(entry["icon"]) && entry["icon"] != Json(*pin->icon))
      return lib::fail(f.fault(fmt::format("icon {} differs from the catalogue's {}", *pin->icon, entry["icon"].dump())));
    // The first drop seen fixes the slug's project, and later ones are compared with it. The drop
    // is stored only for the message.
    auto [it, fresh] = project_of.emplace(slug, std::make_pair(pin->project, drop));
    if (it->second.first != pin->project)
      return lib::fail(f.fault(fmt::format("project {} differs from {} in drop {}", pin->project, it->second.first,
                                           it->second.second)));
    pins.emplace(key, std::move(*pin));
  }

  Applied out;
  // Walks the catalogue, not the pins, so entries without a pin are visited too and both lists
  // follow the catalogue's order.
  for (auto& [drop, list] : catalogue["drops"].items())
    for (auto& e : list) {
      std::string slug = e["slug"].get<std::string>();
      auto found = pins.find({drop, slug});
      if (found == pins.end()) {
        // An entry that the catalogue pins itself has no marker and goes into neither list.
        if (e.contains("filename") && is_marker(e["filename"])) out.unpinned.push_back(fmt::format("{} {}", drop, slug));
        continue;
      }
      const Pin& p = found->second;
      e["filename"] = p.filename;
      e["url"] = p.url;
      e["sha512"] = p.sha512;
      e["size"] = p.size ? Json(*p.size) : Json(nullptr);
      // A differing icon was refused above, so a value left alone here equals the fact. Without an
      // icon fact the marker stays.
      if (p.icon && (!e.contains("icon") || is_marker(e["icon"]))) e["icon"] = *p.icon;
      e["pin"] = source_text(p.source);
      out.pinned.push_back(fmt::format("{} {} {}", drop, slug, source_text(p.source)));
    }
  out.text = util::json::dump_pretty(catalogue) + "\n";
  return out;
}

}  // namespace pin_facts
