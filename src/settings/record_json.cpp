/*
 * Converts the settings records between JSON and C++ through one field table per record, which
 * serves both directions. A read passes through read_as(), which turns the source into a reading
 * context and fills a default-constructed value; a write hands the record straight to
 * util::record. The tables are therefore the stored format: a change to a key or to the order of
 * the fields changes what existing files mean.
 */
#include "settings/record_json.hpp"

#include "util/record.hpp"

namespace settings {

using util::json::Json;
using util::json::Value;
using util::record::field;
using util::record::Positional;

// The field tables: every key optional (an absent one keeps the default), the array form by
// position, keys in the order the writers emit them.
constexpr auto record_table(const ExtraPin*) {
  // The unnamed pointer parameter only selects the overload by type, so no object is needed. In
  // the array form, ["1.2","release"] sets version_number and channel and leaves filename empty
  // and size 0.
  return util::record::table<ExtraPin>("ExtraPin", Positional::lenient,  //
                                       field("version_number", &ExtraPin::version_number),
                                       field("channel", &ExtraPin::channel),
                                       field("filename", &ExtraPin::filename),
                                       field("url", &ExtraPin::url),
                                       field("sha512", &ExtraPin::sha512),
                                       field("size", &ExtraPin::size));
}

// Key text and member are bound separately, so renaming a member leaves the file format alone.
// Renaming a key does not: the stored key would then be skipped as unknown and its member would
// fall back to the default.
constexpr auto record_table(const ExtraMod*) {
  return util::record::table<ExtraMod>("ExtraMod", Positional::lenient,  //
                                       field("slug", &ExtraMod::slug),
                                       field("name", &ExtraMod::name),
                                       field("icon", &ExtraMod::icon),
                                       field("page", &ExtraMod::page),
                                       field("summary", &ExtraMod::summary),
                                       field("pins", &ExtraMod::pins),
                                       field("incompatible", &ExtraMod::incompatible),
                                       field("requires", &ExtraMod::requires_),
                                       field("required_by", &ExtraMod::required_by),
                                       field("auto_dep", &ExtraMod::auto_dep),
                                       field("forced", &ExtraMod::forced),
                                       field("version_range", &ExtraMod::version_range));
}

// Both members are optional, so {"memory_mib":4096} overrides the heap alone and is written back
// with "prefer_vulkan" as null.
constexpr auto record_table(const AccountOverrides*) {
  return util::record::table<AccountOverrides>("AccountOverrides", Positional::lenient,
                                               field("memory_mib", &AccountOverrides::memory_mib),
                                               field("prefer_vulkan", &AccountOverrides::prefer_vulkan));
}

// A member of Settings without a line here is neither read nor written, so its value is lost at
// the next load. A field inserted before others moves their positions in the array form:
// memory_mib is the second element and would become the third.
constexpr auto record_table(const Settings*) {
  return util::record::table<Settings>("Settings", Positional::lenient,  //
                                       field("msa_client_id", &Settings::msa_client_id),
                                       field("memory_mib", &Settings::memory_mib),
                                       field("prefer_vulkan", &Settings::prefer_vulkan),
                                       field("discord_presence", &Settings::discord_presence),
                                       field("crash_reporting", &Settings::crash_reporting),
                                       field("usage_stats", &Settings::usage_stats),
                                       field("consent_age_16", &Settings::consent_age_16),
                                       field("optional_mods", &Settings::optional_mods),
                                       field("extra_mods", &Settings::extra_mods),
                                       field("removed_mods", &Settings::removed_mods),
                                       field("cosmetics", &Settings::cosmetics),
                                       field("cosmetic_friends", &Settings::cosmetic_friends),
                                       field("nv_threaded_opt_off", &Settings::nv_threaded_opt_off),
                                       field("nv_prefer_max_pstate", &Settings::nv_prefer_max_pstate),
                                       field("nv_vsync_force_off", &Settings::nv_vsync_force_off),
                                       field("skin_history_lookup", &Settings::skin_history_lookup),
                                       field("presence_badges", &Settings::presence_badges),
                                       field("import_prompted", &Settings::import_prompted),
                                       field("last_played", &Settings::last_played),
                                       field("account_settings", &Settings::account_settings));
}

namespace {

// The order decides which of several faults is reported. With a bad "memory_mib" followed by a bad
// "cosmetics", the payload source reports cosmetics and the file source memory_mib.
util::record::Context context(Source source) {
  return {source == Source::payload ? util::record::Order::sorted : util::record::Order::document};
}

// Starting from a default-constructed T is what gives absent keys the initialisers of record.hpp:
// {} yields discord_presence true. On a fault the error is returned and the partly filled value is
// dropped.
template <typename T>
lib::Result<T> read_as(const Value& v, Source source) {
  T out{};
  OSTREL_CHECK(util::record::read_value(v, out, context(source)));
  return out;
}

}  // namespace

lib::Result<Settings> read_settings(const Value& v, Source source) { return read_as<Settings>(v, source); }

// Takes the bare array, not the settings object around it. One faulty mod fails the whole list.
lib::Result<std::vector<ExtraMod>> parse_extra_mods(const Value& v, Source source) {
  return read_as<std::vector<ExtraMod>>(v, source);
}

lib::Result<std::map<std::string, ExtraPin>> parse_extra_pins(const Value& v, Source source) {
  return read_as<std::map<std::string, ExtraPin>>(v, source);
}

lib::Result<std::map<std::string, AccountOverrides>> parse_account_settings(const Value& v, Source source) {
  return read_as<std::map<std::string, AccountOverrides>>(v, source);
}

Json to_json(const ExtraPin& p) { return util::record::write(p); }
Json to_json(const ExtraMod& m) { return util::record::write(m); }
Json to_json(const AccountOverrides& a) { return util::record::write(a); }
// update() compares two of these texts to decide whether a record changed, so equal records must
// give equal output.
Json to_json(const Settings& s) { return util::record::write(s); }

// Assigns by key, so an entry already there is replaced. The value has the bare form that
// parse_extra_mods() reads.
void write_extra_mods(Json& object, const std::vector<ExtraMod>& mods) {
  object["extra_mods"] = util::record::write_value(mods);
}

void write_account_settings(Json& object, const std::map<std::string, AccountOverrides>& accounts) {
  object["account_settings"] = util::record::write_value(accounts);
}

}  // namespace settings
