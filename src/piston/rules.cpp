/*
 * Reads rule records from JSON and evaluates them against a machine and a set of features. The
 * field tables drive the three readers, while the evaluation walks a list in order and lets later
 * matching rules override earlier ones.
 */
#include "piston/rules.hpp"

#include "util/record.hpp"

namespace piston {

using util::json::Value;
using util::record::field;
using util::record::required;

constexpr auto record_table(const OsRule*) {
  return util::record::table<OsRule>("OsRule",  //
                                     field("name", &OsRule::name),
                                     field("version", &OsRule::version),
                                     field("arch", &OsRule::arch));
}

constexpr auto record_table(const Rule*) {
  return util::record::table<Rule>("Rule",  //
                                   field("action", &Rule::action, required),
                                   field("os", &Rule::os),
                                   field("features", &Rule::features));
}

lib::Status read_os_rule(const Value& v, OsRule& out) { return util::record::read_value(v, out); }
lib::Status read_rule(const Value& v, Rule& out) { return util::record::read_value(v, out); }
lib::Status read_rule_list(const Value& v, std::vector<Rule>& out) { return util::record::read_value(v, out); }

// All given conditions must hold together; a rule with neither `os` nor `features` applies
// everywhere.
static bool rule_applies(const Rule& rule, const FeatureMap& features, const platform::Identity& machine) {
  if (rule.os) {
    if (rule.os->name && *rule.os->name != machine.os_name) return false;
    if (rule.os->arch && *rule.os->arch != machine.os_arch) return false;
  }
  if (rule.features) {
    for (const auto& [name, wanted] : *rule.features) {
      auto it = features.find(name);
      // A feature the caller does not name counts as false, so a rule wanting false matches it.
      bool have = it != features.end() && it->second;
      if (have != wanted) return false;
    }
  }
  return true;
}

bool rules_allow(const std::optional<std::vector<Rule>>& rules, const FeatureMap& features,
                 const platform::Identity& machine) {
  if (!rules || rules->empty()) return true;
  // For an unconditional "allow" followed by a "disallow" for os "osx", Linux ends with true
  // because the second rule is passed over, and a machine named "osx" ends with false.
  bool allowed = false;
  for (const Rule& rule : *rules)
    if (rule_applies(rule, features, machine)) allowed = rule.action == "allow";
  return allowed;
}

}  // namespace piston
