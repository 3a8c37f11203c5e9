#include "settings/record_json.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace settings {

namespace {

using util::json::Json;
using util::json::Value;

template <typename R>
struct FieldDef {
  std::string_view key;
  lib::Status (*read)(const Value&, R&, Source);
};

// An object's members in the order the source visits them (see record_json.hpp).
std::vector<std::pair<std::string_view, Value>> visit_order(const Value& v, Source source) {
  auto members = v.members();
  if (source == Source::file) return members;
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<std::string_view, Value>> out;
  out.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;  // the last one counts
    out.push_back(members[i]);
  }
  return out;
}

template <typename R, std::size_t N>
lib::Status read_struct(const Value& v, std::string_view name, const std::array<FieldDef<R>, N>& fields, R& out,
                        Source source) {
  if (v.is_object()) {
    std::array<bool, N> seen{};
    for (const auto& [key, value] : visit_order(v, source)) {
      std::size_t i = 0;
      while (i < N && fields[i].key != key) ++i;
      if (i == N) continue;  // not a key of this record: skipped
      if (seen[i]) return lib::fail(util::json::duplicate_field(key));
      seen[i] = true;
      OSTREL_CHECK(fields[i].read(value, out, source));
    }
    return {};
  }
  if (v.is_array()) {
    std::vector<Value> elements = v.elements();
    std::size_t n = std::min(elements.size(), N);
    for (std::size_t i = 0; i < n; ++i) OSTREL_CHECK(fields[i].read(elements[i], out, source));
    if (elements.size() > N) return lib::fail(util::json::invalid_length(elements.size(), "fewer elements in array"));
    return {};
  }
  std::string expected = "struct ";
  expected.append(name);
  return lib::fail(util::json::invalid_type(v, expected));
}

template <typename T, typename F>
lib::Status read_map(const Value& v, std::map<std::string, T>& out, Source source, F read_one) {
  if (!v.is_object()) return lib::fail(util::json::invalid_type(v, "a map"));
  out.clear();
  for (const auto& [key, value] : visit_order(v, source)) {
    T item{};
    OSTREL_CHECK(read_one(value, item, source));
    out.insert_or_assign(std::string(key), std::move(item));  // a repeated key keeps the later value
  }
  return {};
}

lib::Status read_plain_bool(const Value& v, bool& out, Source) { return util::json::read(v, out); }
lib::Status read_plain_string(const Value& v, std::string& out, Source) { return util::json::read(v, out); }
lib::Status read_string_map(const Value& v, std::map<std::string, std::string>& out, Source source) {
  return read_map(v, out, source, read_plain_string);
}

#define OSTREL_PLAIN_FIELD(R, member)                                                  \
  FieldDef<R> {                                                                        \
    #member, [](const Value& v, R& o, Source) { return util::json::read(v, o.member); } \
  }

lib::Status read_pin(const Value& v, ExtraPin& out, Source source) {
  static const std::array<FieldDef<ExtraPin>, 6> fields = {
      OSTREL_PLAIN_FIELD(ExtraPin, version_number), OSTREL_PLAIN_FIELD(ExtraPin, channel),
      OSTREL_PLAIN_FIELD(ExtraPin, filename),       OSTREL_PLAIN_FIELD(ExtraPin, url),
      OSTREL_PLAIN_FIELD(ExtraPin, sha512),         OSTREL_PLAIN_FIELD(ExtraPin, size),
  };
  out = ExtraPin{};
  return read_struct(v, "ExtraPin", fields, out, source);
}

lib::Status read_extra_mod(const Value& v, ExtraMod& out, Source source) {
  static const std::array<FieldDef<ExtraMod>, 12> fields = {
      OSTREL_PLAIN_FIELD(ExtraMod, slug),
      OSTREL_PLAIN_FIELD(ExtraMod, name),
      OSTREL_PLAIN_FIELD(ExtraMod, icon),
      OSTREL_PLAIN_FIELD(ExtraMod, page),
      OSTREL_PLAIN_FIELD(ExtraMod, summary),
      FieldDef<ExtraMod>{"pins",
                         [](const Value& v, ExtraMod& o, Source s) { return read_map(v, o.pins, s, read_pin); }},
      OSTREL_PLAIN_FIELD(ExtraMod, incompatible),
      FieldDef<ExtraMod>{"requires",
                         [](const Value& v, ExtraMod& o, Source) { return util::json::read(v, o.requires_); }},
      OSTREL_PLAIN_FIELD(ExtraMod, required_by),
      OSTREL_PLAIN_FIELD(ExtraMod, auto_dep),
      OSTREL_PLAIN_FIELD(ExtraMod, forced),
      OSTREL_PLAIN_FIELD(ExtraMod, version_range),
  };
  out = ExtraMod{};
  return read_struct(v, "ExtraMod", fields, out, source);
}

lib::Status read_overrides(const Value& v, AccountOverrides& out, Source source) {
  static const std::array<FieldDef<AccountOverrides>, 2> fields = {
      OSTREL_PLAIN_FIELD(AccountOverrides, memory_mib),
      OSTREL_PLAIN_FIELD(AccountOverrides, prefer_vulkan),
  };
  out = AccountOverrides{};
  return read_struct(v, "AccountOverrides", fields, out, source);
}

lib::Status read_extra_mod_list(const Value& v, std::vector<ExtraMod>& out, Source source) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  for (const Value& e : v.elements()) {
    ExtraMod m;
    OSTREL_CHECK(read_extra_mod(e, m, source));
    out.push_back(std::move(m));
  }
  return {};
}

const std::array<FieldDef<Settings>, 20>& settings_fields() {
  static const std::array<FieldDef<Settings>, 20> fields = {
      OSTREL_PLAIN_FIELD(Settings, msa_client_id),
      OSTREL_PLAIN_FIELD(Settings, memory_mib),
      OSTREL_PLAIN_FIELD(Settings, prefer_vulkan),
      OSTREL_PLAIN_FIELD(Settings, discord_presence),
      OSTREL_PLAIN_FIELD(Settings, crash_reporting),
      OSTREL_PLAIN_FIELD(Settings, usage_stats),
      OSTREL_PLAIN_FIELD(Settings, consent_age_16),
      FieldDef<Settings>{"optional_mods",
                         [](const Value& v, Settings& o, Source s) {
                           return read_map(v, o.optional_mods, s, read_plain_bool);
                         }},
      FieldDef<Settings>{"extra_mods",
                         [](const Value& v, Settings& o, Source s) { return read_extra_mod_list(v, o.extra_mods, s); }},
      OSTREL_PLAIN_FIELD(Settings, removed_mods),
      FieldDef<Settings>{"cosmetics",
                         [](const Value& v, Settings& o, Source s) { return read_string_map(v, o.cosmetics, s); }},
      FieldDef<Settings>{"cosmetic_friends",
                         [](const Value& v, Settings& o, Source s) {
                           return read_map(v, o.cosmetic_friends, s, read_string_map);
                         }},
      OSTREL_PLAIN_FIELD(Settings, nv_threaded_opt_off),
      OSTREL_PLAIN_FIELD(Settings, nv_prefer_max_pstate),
      OSTREL_PLAIN_FIELD(Settings, nv_vsync_force_off),
      OSTREL_PLAIN_FIELD(Settings, skin_history_lookup),
      OSTREL_PLAIN_FIELD(Settings, presence_badges),
      OSTREL_PLAIN_FIELD(Settings, import_prompted),
      OSTREL_PLAIN_FIELD(Settings, last_played),
      FieldDef<Settings>{"account_settings",
                         [](const Value& v, Settings& o, Source s) {
                           return read_map(v, o.account_settings, s, read_overrides);
                         }},
  };
  return fields;
}

#undef OSTREL_PLAIN_FIELD

template <typename T>
Json optional_json(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

Json strings_json(const std::vector<std::string>& list) {
  Json a = Json::array();
  for (const auto& s : list) a.push_back(s);
  return a;
}

template <typename T, typename F>
Json map_json(const std::map<std::string, T>& m, F value_json) {
  Json o = Json::object();
  for (const auto& [k, v] : m) o[k] = value_json(v);
  return o;
}

}  // namespace

lib::Result<Settings> read_settings(const Value& v, Source source) {
  Settings s;
  OSTREL_CHECK(read_struct(v, "Settings", settings_fields(), s, source));
  return s;
}

lib::Result<std::vector<ExtraMod>> parse_extra_mods(const Value& v, Source source) {
  std::vector<ExtraMod> out;
  OSTREL_CHECK(read_extra_mod_list(v, out, source));
  return out;
}

lib::Result<std::map<std::string, ExtraPin>> parse_extra_pins(const Value& v, Source source) {
  std::map<std::string, ExtraPin> out;
  OSTREL_CHECK(read_map(v, out, source, read_pin));
  return out;
}

lib::Result<std::map<std::string, AccountOverrides>> parse_account_settings(const Value& v, Source source) {
  std::map<std::string, AccountOverrides> out;
  OSTREL_CHECK(read_map(v, out, source, read_overrides));
  return out;
}

Json to_json(const ExtraPin& p) {
  Json o = Json::object();
  o["version_number"] = p.version_number;
  o["channel"] = p.channel;
  o["filename"] = p.filename;
  o["url"] = p.url;
  o["sha512"] = p.sha512;
  o["size"] = p.size;
  return o;
}

Json to_json(const ExtraMod& m) {
  Json o = Json::object();
  o["slug"] = m.slug;
  o["name"] = m.name;
  o["icon"] = optional_json(m.icon);
  o["page"] = optional_json(m.page);
  o["summary"] = optional_json(m.summary);
  o["pins"] = map_json(m.pins, [](const ExtraPin& p) { return to_json(p); });
  o["incompatible"] = strings_json(m.incompatible);
  o["requires"] = strings_json(m.requires_);
  o["required_by"] = strings_json(m.required_by);
  o["auto_dep"] = m.auto_dep;
  o["forced"] = m.forced;
  o["version_range"] = optional_json(m.version_range);
  return o;
}

Json to_json(const AccountOverrides& a) {
  Json o = Json::object();
  o["memory_mib"] = optional_json(a.memory_mib);
  o["prefer_vulkan"] = optional_json(a.prefer_vulkan);
  return o;
}

void write_extra_mods(Json& object, const std::vector<ExtraMod>& mods) {
  Json a = Json::array();
  for (const auto& m : mods) a.push_back(to_json(m));
  object["extra_mods"] = std::move(a);
}

void write_account_settings(Json& object, const std::map<std::string, AccountOverrides>& accounts) {
  object["account_settings"] = map_json(accounts, [](const AccountOverrides& a) { return to_json(a); });
}

Json to_json(const Settings& s) {
  Json o = Json::object();
  o["msa_client_id"] = optional_json(s.msa_client_id);
  o["memory_mib"] = optional_json(s.memory_mib);
  o["prefer_vulkan"] = s.prefer_vulkan;
  o["discord_presence"] = s.discord_presence;
  o["crash_reporting"] = s.crash_reporting;
  o["usage_stats"] = optional_json(s.usage_stats);
  o["consent_age_16"] = optional_json(s.consent_age_16);
  o["optional_mods"] = map_json(s.optional_mods, [](bool b) { return Json(b); });
  write_extra_mods(o, s.extra_mods);
  o["removed_mods"] = strings_json(s.removed_mods);
  o["cosmetics"] = map_json(s.cosmetics, [](const std::string& v) { return Json(v); });
  o["cosmetic_friends"] = map_json(s.cosmetic_friends, [](const std::map<std::string, std::string>& inner) {
    return map_json(inner, [](const std::string& v) { return Json(v); });
  });
  o["nv_threaded_opt_off"] = s.nv_threaded_opt_off;
  o["nv_prefer_max_pstate"] = s.nv_prefer_max_pstate;
  o["nv_vsync_force_off"] = s.nv_vsync_force_off;
  o["skin_history_lookup"] = s.skin_history_lookup;
  o["presence_badges"] = s.presence_badges;
  o["import_prompted"] = s.import_prompted;
  o["last_played"] = optional_json(s.last_played);
  write_account_settings(o, s.account_settings);
  return o;
}

}  // namespace settings
