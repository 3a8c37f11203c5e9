/*
 * Turns the built-in catalogue text into pinned mod sets and conflict rules, and hands them out by
 * drop. Lookups that aren't given a catalogue go through parse_catalogue, which parses the text
 * once it is first needed and then shares one read-only catalogue between threads through an
 * atomic pointer. The readers for pins and rules fill a local record and move it to the caller's
 * only when the required keys were all seen, so a failed read leaves the caller's record
 * unchanged. The to_json functions go the other way and write absent values as null.
 */
#include "catalogue/catalogue.hpp"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

namespace drops {

namespace {

using util::json::Field;
using util::json::Value;

// Adds the place in brackets after the message and keeps the rest of the error, so a fault in a
// long list can be found: "... (drop X entry 3)".
lib::CommandError with_place(lib::CommandError e, std::string_view place) {
  e.message = fmt::format("{} ({})", e.message, place);
  return e;
}

lib::Status read_strings(const Value& v, std::vector<std::string>& out) { return util::json::read(v, out); }

// A text field that may hold the not-pinned marker reads as absent.
lib::Status read_icon(const Value& v, std::optional<std::string>& out) {
  // The marker is an ordinary string, so the value is read first and dropped afterwards.
  OSTREL_CHECK(util::json::read(v, out));
  if (out && *out == kNotPinned) out.reset();
  return {};
}

// A size may be unknown: null (a pin whose size no source gives) or the not-pinned marker.
lib::Status read_size(const Value& v, std::uint64_t& out) {
  // Both forms of unknown become 0; any other string goes on to the number reader.
  if (v.is_null() || (v.is_string() && v.as_string() == kNotPinned)) {
    out = 0;
    return {};
  }
  return util::json::read(v, out);
}

// Stops at the first bad entry, and out may then hold the entries before it. The caller passes a
// temporary list and discards it on failure.
lib::Status read_pin_list(const Value& v, std::vector<ModPin>& out, std::string_view drop) {
  if (!v.is_array()) return lib::fail(with_place(util::json::invalid_type(v, "a sequence"), fmt::format("drop {}", drop)));
  out.clear();
  out.reserve(v.size());
  std::size_t index = 0;
  for (const Value& e : v.elements()) {
    // Raised before the entry is read, so the places in messages count from one.
    ++index;
    ModPin pin;
    auto st = read(e, pin);
    if (!st.ok()) return lib::fail(with_place(std::move(st).error(), fmt::format("drop {} entry {}", drop, index)));
    out.push_back(std::move(pin));
  }
  return {};
}

// Null until the first successful parse. Once set it is never replaced or deleted, so a pointer
// taken from it stays valid for the life of the process.
std::atomic<const ModCatalogue*> g_catalogue{nullptr};

}  // namespace

// One marker in any of the three fields is enough to make the pin unusable for a download. An
// unknown size doesn't count against it.
bool is_pinned(const ModPin& pin) {
  return pin.filename != kNotPinned && pin.url != kNotPinned && pin.sha512 != kNotPinned;
}

const char* kind_text(PinKind kind) { return kind == PinKind::required ? "required" : "optional"; }

// The spelling must match exactly: "Required" is reported as an unknown variant, and out keeps its
// value.
lib::Status read(const Value& v, PinKind& out) {
  if (!v.is_string()) return lib::fail(util::json::invalid_type(v, "enum PinKind"));
  if (v.as_string() == "required") out = PinKind::required;
  else if (v.as_string() == "optional") out = PinKind::optional;
  else return lib::fail(util::json::unknown_variant(v.as_string(), {"required", "optional"}));
  return {};
}

// The keys without a has flag are optional: when one is missing, the field keeps the default that
// ModPin gives it.
lib::Status read(const Value& v, ModPin& out) {
  ModPin p;
  // Required keys, in field order: the first one missing is the one reported.
  static constexpr const char* required[] = {"slug", "name", "kind", "channel", "version_number",
                                             "filename", "url", "sha512", "size"};
  // Each index matches the same position in the array above. A new required key needs a name
  // there, a flag set in its branch, and a larger size both here and in the loop below.
  bool has[9] = {};
  auto st = util::json::read_record(v, "ModPin", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "slug") { OSTREL_CHECK(util::json::read(f, p.slug)); has[0] = true; }
    else if (key == "name") { OSTREL_CHECK(util::json::read(f, p.name)); has[1] = true; }
    else if (key == "kind") { OSTREL_CHECK(read(f, p.kind)); has[2] = true; }
    else if (key == "default_on") { OSTREL_CHECK(util::json::read(f, p.default_on)); }
    else if (key == "requires") { OSTREL_CHECK(read_strings(f, p.requires_)); }
    else if (key == "channel") { OSTREL_CHECK(util::json::read(f, p.channel)); has[3] = true; }
    else if (key == "version_number") { OSTREL_CHECK(util::json::read(f, p.version_number)); has[4] = true; }
    else if (key == "filename") { OSTREL_CHECK(util::json::read(f, p.filename)); has[5] = true; }
    else if (key == "url") { OSTREL_CHECK(util::json::read(f, p.url)); has[6] = true; }
    else if (key == "sha512") { OSTREL_CHECK(util::json::read(f, p.sha512)); has[7] = true; }
    else if (key == "size") { OSTREL_CHECK(read_size(f, p.size)); has[8] = true; }
    else if (key == "icon") { OSTREL_CHECK(read_icon(f, p.icon)); }
    else if (key == "blurb") { OSTREL_CHECK(util::json::read(f, p.blurb)); }
    else if (key == "about") { OSTREL_CHECK(util::json::read(f, p.about)); }
    else if (key == "page") { OSTREL_CHECK(util::json::read(f, p.page)); }
    else if (key == "license") { OSTREL_CHECK(util::json::read(f, p.license)); }
    else if (key == "author") { OSTREL_CHECK(util::json::read(f, p.author)); }
    else if (key == "warning") { OSTREL_CHECK(util::json::read(f, p.warning)); }
    else if (key == "extra") { OSTREL_CHECK(util::json::read(f, p.extra)); }
    else return Field::unknown;
    return Field::known;
  });
  OSTREL_CHECK(st);
  for (std::size_t i = 0; i < 9; ++i)
    if (!has[i]) return lib::fail(util::json::missing_field(required[i]));
  out = std::move(p);
  return {};
}

// Works like the ModPin reader, with two required keys; mods is reported before reason when both
// are missing.
lib::Status read(const Value& v, ConflictRule& out) {
  ConflictRule r;
  bool has_mods = false, has_reason = false;
  auto st = util::json::read_record(v, "ConflictRule", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "mods") { OSTREL_CHECK(read_strings(f, r.mods)); has_mods = true; }
    else if (key == "reason") { OSTREL_CHECK(util::json::read(f, r.reason)); has_reason = true; }
    else if (key == "prefer") { OSTREL_CHECK(util::json::read(f, r.prefer)); }
    else return Field::unknown;
    return Field::known;
  });
  OSTREL_CHECK(st);
  if (!has_mods) return lib::fail(util::json::missing_field("mods"));
  if (!has_reason) return lib::fail(util::json::missing_field("reason"));
  out = std::move(r);
  return {};
}

// The schema number must be present, but its value isn't compared with anything here. Conflicts
// may be left out, which gives an empty list of rules, whereas drops is required even if it is an
// empty map.
lib::Result<ModCatalogue> parse_catalogue_text(std::string_view text) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(text));
  ModCatalogue c;
  bool has_schema = false, has_drops = false;
  auto st = util::json::read_record(doc.root(), "ModCatalogue", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "schema") {
      OSTREL_CHECK(util::json::read(f, c.schema));
      has_schema = true;
    } else if (key == "drops") {
      if (!f.is_object()) return lib::fail(util::json::invalid_type(f, "a map"));
      c.drops.clear();
      for (const auto& [drop, list] : f.members()) {
        std::vector<ModPin> pins;
        // The pins go into a list of their own first, so a drop enters the map only when its whole
        // list was read.
        OSTREL_CHECK(read_pin_list(list, pins, drop));
        c.drops.insert_or_assign(std::string(drop), std::move(pins));  // a repeated drop: the later list
      }
      has_drops = true;
    } else if (key == "conflicts") {
      if (!f.is_array()) return lib::fail(util::json::invalid_type(f, "a sequence"));
      c.conflicts.clear();
      std::size_t index = 0;
      for (const Value& e : f.elements()) {
        ++index;
        ConflictRule rule;
        auto rs = read(e, rule);
        if (!rs.ok()) return lib::fail(with_place(std::move(rs).error(), fmt::format("conflict rule {}", index)));
        c.conflicts.push_back(std::move(rule));
      }
    } else {
      return Field::unknown;
    }
    return Field::known;
  });
  OSTREL_CHECK(st);
  if (!has_schema) return lib::fail(util::json::missing_field("schema"));
  if (!has_drops) return lib::fail(util::json::missing_field("drops"));
  return c;
}

// The acquire load pairs with the release in the exchange below, so a thread that sees the pointer
// also sees the finished catalogue. Threads that arrive together may each parse the text, but only
// one result is published.
lib::Result<const ModCatalogue*> parse_catalogue() {
  if (const ModCatalogue* c = g_catalogue.load(std::memory_order_acquire)) return c;
  // A failure returns here before anything is stored, so the error isn't cached and the next call
  // parses again.
  OSTREL_TRY(ModCatalogue parsed, parse_catalogue_text(builtin_catalogue_text()));
  auto* fresh = new ModCatalogue(std::move(parsed));
  const ModCatalogue* expected = nullptr;
  // When the exchange fails, expected is overwritten with the pointer already stored, which is why
  // it can be returned below.
  if (g_catalogue.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
    return static_cast<const ModCatalogue*>(fresh);
  delete fresh;  // another thread filled the cell first; everyone shares its catalogue
  return expected;
}

// Returns a copy, so a caller may change its list without touching the shared catalogue. An
// unknown drop is an error, while a known drop with no pins gives an empty list.
lib::Result<std::vector<ModPin>> pins_for_version(const ModCatalogue& catalogue, std::string_view drop_id) {
  auto it = catalogue.drops.find(std::string(drop_id));
  if (it == catalogue.drops.end())
    return lib::fail(lib::CommandError::state(fmt::format("No mod set pinned for {}", drop_id)));
  return it->second;
}

lib::Result<std::vector<ModPin>> pins_for_version(std::string_view drop_id) {
  OSTREL_TRY(const ModCatalogue* c, parse_catalogue());
  return pins_for_version(*c, drop_id);
}

// A catalogue that doesn't parse gives an empty list, the same as one without drops; a caller that
// needs the reason has to ask parse_catalogue.
std::vector<std::string> drop_ids() {
  std::vector<std::string> ids;
  auto c = parse_catalogue();
  if (!c.ok()) return ids;
  for (const auto& [id, pins] : (*c)->drops) ids.push_back(id);
  // The order is that of text, not of numbers: "10" comes before "9".
  std::sort(ids.begin(), ids.end());
  return ids;
}

// An absent text becomes null instead of a missing key, so the objects below have the same keys
// for every record.
static util::json::Json opt_text(const std::optional<std::string>& s) {
  return s ? util::json::Json(*s) : util::json::Json(nullptr);
}

util::json::Json to_json(const ModPin& p) {
  util::json::Json j = util::json::Json::object();
  j["slug"] = p.slug;
  j["name"] = p.name;
  j["kind"] = kind_text(p.kind);
  j["default_on"] = p.default_on;
  j["requires"] = p.requires_;
  j["channel"] = p.channel;
  j["version_number"] = p.version_number;
  j["filename"] = p.filename;
  j["url"] = p.url;
  j["sha512"] = p.sha512;
  // An unknown size is written as null, a form that read_size accepts, so it can't be taken for a
  // real byte count.
  j["size"] = p.size == kUnknownSize ? util::json::Json(nullptr) : util::json::Json(p.size);
  j["icon"] = opt_text(p.icon);
  j["blurb"] = opt_text(p.blurb);
  j["about"] = opt_text(p.about);
  j["page"] = opt_text(p.page);
  j["license"] = opt_text(p.license);
  j["author"] = opt_text(p.author);
  j["warning"] = opt_text(p.warning);
  j["extra"] = p.extra;
  return j;
}

// The list of mods and the reason are always written as they stand; only prefer can be null.
util::json::Json to_json(const ConflictRule& r) {
  util::json::Json j = util::json::Json::object();
  j["mods"] = r.mods;
  j["reason"] = r.reason;
  j["prefer"] = opt_text(r.prefer);
  return j;
}

}  // namespace drops
