/*
 * Reads the catalogue of pinned mods and conflict rules from JSON and answers lookups by drop. The
 * record_table overloads tie JSON keys to struct members and name the special readers and writers;
 * parsing and writing both go through them. The built-in text is parsed on first use and published
 * through one atomic pointer, which later calls share. Nothing here changes or frees a published
 * catalogue, so pointers to it stay good.
 */
#include "drops/catalogue.hpp"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "util/record.hpp"

namespace drops {

namespace {

using util::json::Value;
using util::record::field;
using util::record::required;

// Takes the error by value and changes only its message, so whatever else it carries reaches the
// caller. "bad" with place "drop x entry 2" becomes "bad (drop x entry 2)".
lib::CommandError with_place(lib::CommandError e, std::string_view place) {
  e.message = fmt::format("{} ({})", e.message, place);
  return e;
}

// A text field that may hold the not-pinned marker reads as absent.
lib::Status read_icon(const Value& v, std::optional<std::string>& out) {
  OSTREL_CHECK(util::json::read(v, out));
  if (out && *out == kNotPinned) out.reset();
  return {};
}

// A size may be unknown: null (a pin whose size no source gives) or the not-pinned marker.
lib::Status read_size(const Value& v, std::uint64_t& out) {
  // Null, the marker and a plain 0 all end as 0, so which of them the text held is not kept.
  if (v.is_null() || (v.is_string() && v.as_string() == kNotPinned)) {
    out = 0;
    return {};
  }
  return util::json::read(v, out);
}

// An unknown size is written as null, so the player sees no size for it.
util::json::Json write_size(const std::uint64_t& size) {
  return size == kUnknownSize ? util::json::Json(nullptr) : util::json::Json(size);
}

lib::Status read_pin_list(const Value& v, std::vector<ModPin>& out, std::string_view drop) {
  // No entry has been reached yet, so the place names the drop alone.
  if (!v.is_array()) return lib::fail(with_place(util::json::invalid_type(v, "a sequence"), fmt::format("drop {}", drop)));
  out.clear();
  out.reserve(v.size());
  std::size_t index = 0;
  for (const Value& e : v.elements()) {
    // Raised before the entry is read, so messages count from 1: a fault in the first element says
    // "entry 1".
    ++index;
    ModPin pin;
    auto st = read(e, pin);
    if (!st.ok()) return lib::fail(with_place(std::move(st).error(), fmt::format("drop {} entry {}", drop, index)));
    out.push_back(std::move(pin));
  }
  return {};
}

// Null until a parse succeeds. It is set once, from null, and not replaced afterwards.
std::atomic<const ModCatalogue*> g_catalogue{nullptr};

}  // namespace

// One marker among the three is enough to make the pin unpinned; an unknown size or a missing icon
// does not.
bool is_pinned(const ModPin& pin) {
  return pin.filename != kNotPinned && pin.url != kNotPinned && pin.sha512 != kNotPinned;
}

// These words must stay the ones the PinKind reader accepts, or a written pin could not be read
// back.
const char* kind_text(PinKind kind) { return kind == PinKind::required ? "required" : "optional"; }

lib::Status read(const Value& v, PinKind& out) {
  if (!v.is_string()) return lib::fail(util::json::invalid_type(v, "enum PinKind"));
  // The match is exact, so "Required" is refused; on failure out keeps its earlier value.
  if (v.as_string() == "required") out = PinKind::required;
  else if (v.as_string() == "optional") out = PinKind::optional;
  else return lib::fail(util::json::unknown_variant(v.as_string(), {"required", "optional"}));
  return {};
}

namespace {

// The name read is overloaded; this wrapper gives the field table a single function to take as a
// template argument.
lib::Status read_kind(const Value& v, PinKind& out) { return read(v, out); }
util::json::Json kind_json(const PinKind& kind) { return kind_text(kind); }

}  // namespace

// Required keys are reported in field order: the first one missing is the one named. The
// writer emits every key in this order.
constexpr auto record_table(const ModPin*) {
  // size is a required key whose value may still be null, which read_size takes as unknown. The
  // member requires_ has its underscore because requires is a C++ keyword.
  return util::record::table<ModPin>("ModPin",  //
                                     field("slug", &ModPin::slug, required),
                                     field("name", &ModPin::name, required),
                                     field<read_kind, kind_json>("kind", &ModPin::kind, required),
                                     field("default_on", &ModPin::default_on),
                                     field("requires", &ModPin::requires_),
                                     field("channel", &ModPin::channel, required),
                                     field("version_number", &ModPin::version_number, required),
                                     field("filename", &ModPin::filename, required),
                                     field("url", &ModPin::url, required),
                                     field("sha512", &ModPin::sha512, required),
                                     field<read_size, write_size>("size", &ModPin::size, required),
                                     field<read_icon>("icon", &ModPin::icon),
                                     field("blurb", &ModPin::blurb),
                                     field("about", &ModPin::about),
                                     field("page", &ModPin::page),
                                     field("license", &ModPin::license),
                                     field("author", &ModPin::author),
                                     field("warning", &ModPin::warning),
                                     field("extra", &ModPin::extra));
}

constexpr auto record_table(const ConflictRule*) {
  return util::record::table<ConflictRule>("ConflictRule",  //
                                           field("mods", &ConflictRule::mods, required),
                                           field("reason", &ConflictRule::reason, required),
                                           field("prefer", &ConflictRule::prefer));
}

// Filled through a local, so a failed read leaves out as it was.
lib::Status read(const Value& v, ModPin& out) {
  ModPin p;
  OSTREL_CHECK(util::record::read_value(v, p));
  out = std::move(p);
  return {};
}

lib::Status read(const Value& v, ConflictRule& out) {
  ConflictRule r;
  OSTREL_CHECK(util::record::read_value(v, r));
  out = std::move(r);
  return {};
}

namespace {

// The drops and the conflict rules: a failure inside names the drop and entry, or the rule.
lib::Status read_drops(const Value& v, std::unordered_map<std::string, std::vector<ModPin>>& out) {
  if (!v.is_object()) return lib::fail(util::json::invalid_type(v, "a map"));
  // A failure further on leaves out with the drops read before it, so it is not to be used after
  // an error.
  out.clear();
  for (const auto& [drop, list] : v.members()) {
    std::vector<ModPin> pins;
    OSTREL_CHECK(read_pin_list(list, pins, drop));
    out.insert_or_assign(std::string(drop), std::move(pins));  // a repeated drop: the later list
  }
  return {};
}

// Rules are numbered from 1 in messages, as pins are, and keep the order of the text.
lib::Status read_conflicts(const Value& v, std::vector<ConflictRule>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  std::size_t index = 0;
  for (const Value& e : v.elements()) {
    ++index;
    ConflictRule rule;
    auto rs = read(e, rule);
    if (!rs.ok()) return lib::fail(with_place(std::move(rs).error(), fmt::format("conflict rule {}", index)));
    out.push_back(std::move(rule));
  }
  return {};
}

}  // namespace

constexpr auto record_table(const ModCatalogue*) {
  return util::record::table<ModCatalogue>("ModCatalogue",  //
                                           field("schema", &ModCatalogue::schema, required),
                                           field<read_drops>("drops", &ModCatalogue::drops, required),
                                           field<read_conflicts>("conflicts", &ModCatalogue::conflicts));
}

// Parses afresh on each call and leaves the shared catalogue alone.
lib::Result<ModCatalogue> parse_catalogue_text(std::string_view text) {
  return util::record::parse<ModCatalogue>(text);
}

lib::Result<const ModCatalogue*> parse_catalogue() {
  // Acquire pairs with the release in the exchange below: a thread that sees the pointer also sees
  // the finished catalogue behind it.
  if (const ModCatalogue* c = g_catalogue.load(std::memory_order_acquire)) return c;
  // A failure returns before anything is stored, so the next call parses again.
  OSTREL_TRY(ModCatalogue parsed, parse_catalogue_text(builtin_catalogue_text()));
  auto* fresh = new ModCatalogue(std::move(parsed));
  const ModCatalogue* expected = nullptr;
  // Two threads may both get here with a parsed copy. Only the one that still finds null stores
  // its own; for the other, the exchange puts the winner's pointer into expected.
  if (g_catalogue.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
    return static_cast<const ModCatalogue*>(fresh);
  delete fresh;  // another thread filled the cell first; everyone shares its catalogue
  return expected;
}

lib::Result<std::vector<ModPin>> pins_for_version(const ModCatalogue& catalogue, std::string_view drop_id) {
  auto it = catalogue.drops.find(std::string(drop_id));
  // An unknown drop is an error, whereas a known drop with no pins gives an empty list.
  if (it == catalogue.drops.end())
    return lib::fail(lib::CommandError::state(fmt::format("No mod set pinned for {}", drop_id)));
  // Returns a copy, so a caller can change its list without touching the shared catalogue.
  return it->second;
}

lib::Result<std::vector<ModPin>> pins_for_version(std::string_view drop_id) {
  OSTREL_TRY(const ModCatalogue* c, parse_catalogue());
  return pins_for_version(*c, drop_id);
}

std::vector<std::string> drop_ids() {
  std::vector<std::string> ids;
  auto c = parse_catalogue();
  // A failed parse gives an empty list, which looks the same as a catalogue without drops;
  // pins_for_version passes the error on.
  if (!c.ok()) return ids;
  for (const auto& [id, pins] : (*c)->drops) ids.push_back(id);
  // The map has no fixed order, so sorting makes the result repeatable. It compares text, not
  // numbers: "10" comes before "9".
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Uses the same table as reading, so an unknown size goes out as null.
util::json::Json to_json(const ModPin& p) { return util::record::write(p); }

util::json::Json to_json(const ConflictRule& r) { return util::record::write(r); }

}  // namespace drops
