#include "drops/conflicts.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace drops {

std::vector<ConflictRule> conflicts_for_mods(const ModCatalogue& catalogue,
                                             const std::vector<settings::ExtraMod>& extra_mods,
                                             const std::vector<ModPin>& mods) {
  auto in_set = [&](const std::string& slug) {
    return std::any_of(mods.begin(), mods.end(), [&](const ModPin& p) { return p.slug == slug; });
  };
  std::vector<ConflictRule> out;
  for (const auto& rule : catalogue.conflicts) {
    std::vector<std::string> counted;
    for (const auto& m : rule.mods)
      if (in_set(m) && std::find(counted.begin(), counted.end(), m) == counted.end()) counted.push_back(m);
    if (counted.size() >= 2) out.push_back(rule);
  }
  auto covered = [&](const std::string& a, const std::string& b) {
    return std::any_of(out.begin(), out.end(), [&](const ConflictRule& r) {
      return std::find(r.mods.begin(), r.mods.end(), a) != r.mods.end() &&
             std::find(r.mods.begin(), r.mods.end(), b) != r.mods.end();
    });
  };
  auto display_name = [&](const std::string& slug) -> std::string {
    for (const auto& p : mods)
      if (p.slug == slug) return p.name;
    return slug;
  };
  for (const auto& extra : extra_mods) {
    if (!in_set(extra.slug)) continue;
    for (const auto& x : extra.incompatible) {
      if (!in_set(x) || covered(extra.slug, x)) continue;
      out.push_back({{extra.slug, x},
                     fmt::format("{} is marked incompatible with {} on Modrinth — the game won't run right with both.",
                                 extra.name, display_name(x)),
                     x});
    }
  }
  return out;
}

lib::Result<std::vector<ConflictRule>> conflicts_for_mods(const std::vector<settings::ExtraMod>& extra_mods,
                                                          const std::vector<ModPin>& mods) {
  OSTREL_TRY(const ModCatalogue* catalogue, parse_catalogue());
  return conflicts_for_mods(*catalogue, extra_mods, mods);
}

}  // namespace drops
