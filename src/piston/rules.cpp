#include "piston/rules.hpp"

#include "piston/record_fields.hpp"

namespace piston {

using util::json::Field;
using util::json::Value;

lib::Status read_os_rule(const Value& v, OsRule& out) {
  SeenFields seen;
  return util::json::read_record(v, "OsRule", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "name") PISTON_FIELD(seen, 0, key, util::json::read(f, out.name));
    if (key == "version") PISTON_FIELD(seen, 1, key, util::json::read(f, out.version));
    if (key == "arch") PISTON_FIELD(seen, 2, key, util::json::read(f, out.arch));
    return Field::unknown;
  });
}

static lib::Status read_features(const Value& v, FeatureMap& out) {
  if (!v.is_object()) return lib::fail(util::json::invalid_type(v, "a map"));
  for (const auto& [name, value] : v.members()) {
    bool wanted = false;
    OSTREL_CHECK(util::json::read(value, wanted));
    out.insert_or_assign(std::string(name), wanted);
  }
  return {};
}

lib::Status read_rule(const Value& v, Rule& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "Rule", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "action") PISTON_FIELD(seen, 0, key, util::json::read(f, out.action));
    if (key == "os") {
      OSTREL_CHECK(seen.first(1, key));
      if (!f.is_null()) OSTREL_CHECK(read_os_rule(f, out.os.emplace()));
      return Field::known;
    }
    if (key == "features") {
      OSTREL_CHECK(seen.first(2, key));
      if (!f.is_null()) OSTREL_CHECK(read_features(f, out.features.emplace()));
      return Field::known;
    }
    return Field::unknown;
  }));
  return seen.require(0, "action");
}

lib::Status read_rule_list(const Value& v, std::vector<Rule>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  out.reserve(v.size());
  for (const Value& e : v.elements()) OSTREL_CHECK(read_rule(e, out.emplace_back()));
  return {};
}

static bool rule_applies(const Rule& rule, const FeatureMap& features, const platform::Identity& machine) {
  if (rule.os) {
    if (rule.os->name && *rule.os->name != machine.os_name) return false;
    if (rule.os->arch && *rule.os->arch != machine.os_arch) return false;
  }
  if (rule.features) {
    for (const auto& [name, wanted] : *rule.features) {
      auto it = features.find(name);
      bool have = it != features.end() && it->second;
      if (have != wanted) return false;
    }
  }
  return true;
}

bool rules_allow(const std::optional<std::vector<Rule>>& rules, const FeatureMap& features,
                 const platform::Identity& machine) {
  if (!rules || rules->empty()) return true;
  bool allowed = false;
  for (const Rule& rule : *rules)
    if (rule_applies(rule, features, machine)) allowed = rule.action == "allow";
  return allowed;
}

}  // namespace piston
