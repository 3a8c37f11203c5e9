// After a clean scan of a drop's mods folder: libraries the missing-library resolution added for
// a requirement that no installed jar declares any more are released. One the drop's curated set
// carries anyway leaves the added mods; any other only loses its recorded requirement.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "modrinth/folder_scan.hpp"
#include "settings/record.hpp"

namespace mod_deps {

// True when a stale entry was found (the caller then saves the settings). Nothing happens when
// the scan was incomplete or reported problems. `curated` holds the slugs of the drop's catalogue
// entries (the mod plan's curated_slugs): a stale one of those leaves the added mods.
bool release_stale_requirements(std::vector<settings::ExtraMod>& extra_mods, const std::set<std::string>& curated,
                                const modrinth::ScanResult& scan);

}  // namespace mod_deps
