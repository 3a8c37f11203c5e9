/*
 * Looks up catalogue entries by slug or by what they require, and deletes chosen jars across all
 * instances. The deletion is limited per instance to names found in its managed-mods record or in
 * the catalogue entries of its drop.
 */
#include "mod_deps/removal.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include "mod_deps/managed_mods.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"

namespace mod_deps {

std::vector<drops::ModPin> find_catalogue_pins(const drops::ModCatalogue& catalogue, std::string_view slug) {
  std::vector<drops::ModPin> out;
  for (const auto& [drop, pins] : catalogue.drops)
    for (const auto& p : pins)
      if (p.slug == slug) out.push_back(p);
  return out;
}

std::vector<std::string> pins_requiring(const drops::ModCatalogue& catalogue, std::string_view slug,
                                        const std::vector<std::string>& removed_mods) {
  std::vector<std::string> out;
  for (const auto& [drop, pins] : catalogue.drops)
    for (const auto& p : pins) {
      if (std::find(p.requires_.begin(), p.requires_.end(), slug) == p.requires_.end()) continue;
      // Only an optional entry can be excused by `removed_mods`; an entry of another kind is
      // reported even when its slug is listed there.
      if (p.kind == drops::PinKind::optional &&
          std::find(removed_mods.begin(), removed_mods.end(), p.slug) != removed_mods.end())
        continue;
      out.push_back(p.name);
    }
  return out;
}

void delete_jars_in_all_instances(const std::vector<std::string>& file_names) {
  std::vector<std::string> names;
  // Each name is later joined to a folder path and deleted, so the not-pinned marker and names
  // failing the safe-name test are dropped first.
  for (const auto& n : file_names)
    if (n != drops::kNotPinned && paths::is_safe_name(n)) names.push_back(n);
  if (names.empty()) return;
  std::error_code ec;
  fs::directory_iterator it(paths::instances_dir(), ec), end;
  if (ec) return;
  const drops::ModCatalogue* catalogue = nullptr;
  // If the catalogue does not parse, the pointer stays null and only the managed-mods records
  // decide.
  if (auto c = drops::parse_catalogue(); c.ok()) catalogue = *c;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path mods = it->path() / "mods";
    // The jars that are the launcher's in this instance.
    std::set<std::string> ours = load_managed_mods(mods).all_names();
    if (catalogue) {
      // An instance folder's name is used as the key of its drop.
      auto drop = catalogue->drops.find(it->path().filename().string());
      if (drop != catalogue->drops.end())
        for (const auto& p : drop->second) ours.insert(p.filename);
    }
    for (const auto& n : names) {
      if (!ours.count(n)) continue;
      std::error_code rm;
      fs::remove(mods / n, rm);
    }
  }
}

}  // namespace mod_deps
