#include "modrinth/reconcile.hpp"

#include <set>
#include <system_error>

#include "mod_deps/deps_state.hpp"
#include "mod_deps/managed_mods.hpp"
#include "paths/safe_name.hpp"
#include "util/fs.hpp"

namespace modrinth {

namespace fs = std::filesystem;

std::map<std::string, std::string> managed_map(const std::vector<drops::ModPin>& selection) {
  std::map<std::string, std::string> m;
  for (const auto& p : selection) m.insert_or_assign(p.slug, p.filename);
  return m;
}

namespace {

// Deletes one jar of the folder; true when it is gone afterwards (also when it never was there).
bool remove_jar(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  fs::remove(folder / name, ec);
  return !fs::exists(fs::symlink_status(folder / name, ec));
}

}  // namespace

lib::Status reconcile_mods_folder(const ModPlan& plan, const fs::path& mods_folder) {
  std::set<std::string> wanted;
  for (const auto& p : plan.selection) wanted.insert(p.filename);

  // Temporary copies of the folder's bookkeeping files that a killed run left behind; the
  // preparation lock keeps any other writer of this folder out meanwhile.
  util::remove_temp_copies(mods_folder / mod_deps::kDepsStateFileName);
  util::remove_temp_copies(mods_folder / mod_deps::kManagedFileName);

  mod_deps::ManagedMods old = mod_deps::load_managed_mods(mods_folder);
  std::set<std::string> still_there;  // the launcher's jars it could not remove this time
  auto retire = [&](const std::string& name) {
    if (wanted.count(name) || !paths::is_safe_name(name)) return;
    if (!remove_jar(mods_folder, name)) still_there.insert(name);
  };
  // Jars recorded by earlier runs: those of the last selection (by slug), then the stale ones.
  for (const auto& [slug, name] : old.managed) retire(name);
  for (const auto& name : old.stale) retire(name);

  // Jars named like a pin of this drop that the selection leaves out.
  std::set<std::string> pin_names;
  for (const auto& p : plan.pins)
    if (drops::is_pinned(p)) pin_names.insert(p.filename);
  std::error_code ec;
  std::vector<std::string> listed;
  for (fs::directory_iterator it(mods_folder, ec), end; !ec && it != end; it.increment(ec))
    listed.push_back(it->path().filename().string());
  for (const auto& name : listed)
    if (pin_names.count(name) && !wanted.count(name)) retire(name);

  // Recorded before anything is downloaded, so an interrupted run still knows every jar it owns.
  mod_deps::ManagedMods next;
  next.managed = managed_map(plan.selection);
  next.stale = std::move(still_there);
  return mod_deps::save_managed_mods(mods_folder, next);
}

}  // namespace modrinth
