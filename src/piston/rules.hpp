// Rules that make a library or an argument apply only on some systems or with some features.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/identity.hpp"
#include "util/json.hpp"

namespace piston {

// Feature name -> wanted value. A name given twice keeps the later value.
using FeatureMap = std::map<std::string, bool>;

struct OsRule {
  std::optional<std::string> name;
  std::optional<std::string> version;  // kept, never evaluated
  std::optional<std::string> arch;
};

struct Rule {
  std::string action;  // exactly "allow" allows; any other text disallows
  std::optional<OsRule> os;
  std::optional<FeatureMap> features;
};

lib::Status read_os_rule(const util::json::Value& v, OsRule& out);
lib::Status read_rule(const util::json::Value& v, Rule& out);
// A JSON array of rules (null is refused here; callers that allow null test for it first).
lib::Status read_rule_list(const util::json::Value& v, std::vector<Rule>& out);

// Whether a rule list allows, for this machine and the caller's features. No list and an empty
// list allow; otherwise the last rule that applies decides, and none applying disallows.
bool rules_allow(const std::optional<std::vector<Rule>>& rules, const FeatureMap& features,
                 const platform::Identity& machine = platform::this_machine());

}  // namespace piston
