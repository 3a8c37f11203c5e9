/*
 * Compares the version range recorded on each added mod with the requirement texts a scan found,
 * then drops the entry or clears its range when nothing declares it any more.
 */
#include "modrinth/stale_requirements.hpp"

#include <algorithm>
#include <set>


namespace mod_deps {

bool release_stale_requirements(std::vector<settings::ExtraMod>& extra_mods, const std::set<std::string>& curated,
                                const modrinth::ScanResult& scan) {
  // A partial scan may lack texts that jars still declare, and their libraries would wrongly look
  // stale.
  if (!scan.complete || !scan.problems.empty()) return false;

  // Slugs are collected first because the loop below erases from the same vector.
  std::vector<std::string> stale;
  for (const settings::ExtraMod& m : extra_mods)
    if (m.version_range && !scan.requirement_texts.count(*m.version_range)) stale.push_back(m.slug);
  if (stale.empty()) return false;

  for (const std::string& slug : stale) {
    if (curated.count(slug)) {
      std::erase_if(extra_mods, [&](const settings::ExtraMod& m) { return m.slug == slug; });
      // Takes the slug out of the other mods' requires_ as well, so none still names the erased
      // entry.
      for (settings::ExtraMod& m : extra_mods) std::erase(m.requires_, slug);
      continue;
    }
    auto it = std::find_if(extra_mods.begin(), extra_mods.end(), [&](const settings::ExtraMod& m) { return m.slug == slug; });
    // The mod itself stays. Without a range it is passed over by the test above on later scans.
    if (it != extra_mods.end()) it->version_range.reset();
  }
  return true;
}

}  // namespace mod_deps
