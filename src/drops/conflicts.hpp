// Which conflict rules apply to a set of mods: the catalogue's rules of which at least two mods
// are in the set, then rules made from the player's added mods' "incompatible" lists.
#pragma once
#include <vector>

#include "drops/catalogue.hpp"
#include "settings/record.hpp"

namespace drops {

lib::Result<std::vector<ConflictRule>> conflicts_for_mods(const std::vector<settings::ExtraMod>& extra_mods,
                                                          const std::vector<ModPin>& mods);
std::vector<ConflictRule> conflicts_for_mods(const ModCatalogue& catalogue,
                                             const std::vector<settings::ExtraMod>& extra_mods,
                                             const std::vector<ModPin>& mods);

}  // namespace drops
