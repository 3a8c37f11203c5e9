// The catalogue look-ups and the jar deletion behind removing a mod from the player's setup.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"

namespace mod_deps {

// Every entry, in any drop, whose slug equals `slug` exactly.
std::vector<drops::ModPin> find_catalogue_pins(const drops::ModCatalogue& catalogue, std::string_view slug);

// The names of the entries, in any drop, whose "requires" holds `slug`, leaving out optional
// entries whose own slug is in `removed_mods`. A name may come once per drop.
std::vector<std::string> pins_requiring(const drops::ModCatalogue& catalogue, std::string_view slug,
                                        const std::vector<std::string>& removed_mods);

// Blocking. Deletes the named jars from the mods folder of every instance, but in each instance
// only the names that are the launcher's there: those its managed-mods file records, and the
// file names of its drop's catalogue entries. A jar of the same name that the player put into
// another instance stays. Names that fail the safe-name test are skipped; every failure to
// delete (missing file, file in use) is ignored; a missing instances folder means nothing to do.
void delete_jars_in_all_instances(const std::vector<std::string>& file_names);

}  // namespace mod_deps
