/*
 * Readies a drop's mods folder and finds the dependencies its jars leave unmet. scan_mods_folder
 * creates the folder, records the selection, places the in-game mod and ends in check_mods_folder,
 * which can also run alone. The check reads the whole folder into an index from mod id to
 * providers before it looks at a single dependency, so listing order doesn't affect which ids are
 * found. A dependency that can't be judged, because its requirement or a provider's version is
 * unreadable, counts as met.
 */
#include "modrinth/folder_scan.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "client_mod/placement.hpp"
#include "mod_deps/managed_mods.hpp"
#include "mod_deps/requirement.hpp"
#include "modrinth/reconcile.hpp"
#include "util/fs.hpp"

namespace modrinth {

namespace fs = std::filesystem;

namespace {

// One jar's offer of a mod id. An id can have several of these, and `parsed` is empty when the
// version text could not be read as a version.
struct Provider {
  std::string file;
  std::string version;
  std::optional<mod_deps::ModVersion> parsed;
};

// The extension test of a mods-folder entry: exactly "jar" after the last '.', where a name
// whose only '.' is its first character has none.
bool is_jar_name(const std::string& name) {
  // The match is case-sensitive and looks at the last extension alone: "a.jar" passes, while
  // "a.jar.disabled", "a.JAR" and ".jar" do not.
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  return name.compare(dot + 1, std::string::npos, "jar") == 0;
}

// Writes the record of the selection, keeping the launcher's stale jars that are still there.
lib::Status record_selection(const fs::path& folder, const std::vector<drops::ModPin>& selection) {
  // Must be loaded before the save below replaces the record. If it named a-1.jar and the
  // selection now wants a-2.jar, a-1.jar stays listed as stale for as long as it exists.
  mod_deps::ManagedMods previous = mod_deps::load_managed_mods(folder);
  mod_deps::ManagedMods next;
  next.managed = managed_map(selection);
  std::set<std::string> wanted;
  for (const auto& [slug, file] : next.managed) wanted.insert(file);
  for (const auto& name : previous.all_names()) {
    std::error_code ec;
    // symlink_status doesn't follow links, so a dangling link still counts as present. A name
    // whose status can't be read is dropped from the record.
    if (!wanted.count(name) && fs::exists(fs::symlink_status(folder / name, ec))) next.stale.insert(name);
  }
  return mod_deps::save_managed_mods(folder, next);
}

}  // namespace

bool ignored_dependency(std::string_view id) {
  return id == "java" || id == "minecraft" || id == "mixinextras" || id == "fabricloader" || id == "fabric-loader";
}

DepProblem make_dep_problem(const mod_deps::FabricModJson& jar, const std::string& dep_id,
                            const std::string& requirement_text, const util::json::Json& requirement,
                            std::optional<std::string> found_versions, std::vector<std::string> found_files) {
  // Aggregate initialisation follows the field order of DepProblem, where found_files comes before
  // found_versions, the reverse of the parameters.
  return DepProblem{jar.file,         jar.id,      jar.name, dep_id, requirement_text, std::move(found_files),
                    std::move(found_versions), requirement};
}

std::string requirement_text(const util::json::Json& requirement) {
  if (requirement.is_string()) return requirement.get<std::string>();
  if (requirement.is_array()) {
    std::string out;
    // A flag rather than a test for empty `out`, so an empty first string still gets its
    // separator. [">=2", "1.9.x"] gives ">=2 | 1.9.x"; an array without strings gives an empty
    // text.
    bool first = true;
    for (const auto& e : requirement) {
      if (!e.is_string()) continue;
      if (!first) out += " | ";
      out += e.get<std::string>();
      first = false;
    }
    return out;
  }
  return util::json::dump_compact(requirement);
}

ScanResult check_mods_folder(const fs::path& folder) {
  ScanResult result;
  result.complete = true;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    result.complete = false;
    return result;
  }
  std::map<std::string, std::vector<Provider>> index;
  std::vector<mod_deps::FabricModJson> jars;
  for (; it != end; it.increment(ec)) {
    if (ec) break;  // an error in the middle ends the listing; what was seen is kept
    std::string name = it->path().filename().string();
    if (!is_jar_name(name)) continue;
    auto record = mod_deps::scan_mod_jar(it->path());
    // An unreadable jar adds nothing to the index, so mods depending on it may be reported below;
    // `complete` is what tells the caller that.
    if (!record) {
      result.complete = false;
      continue;
    }
    for (auto& p : record->provides) index[p.id].push_back({record->file, p.version, p.parsed});
    record->provides.clear();
    jars.push_back(std::move(*record));
  }

  for (const auto& jar : jars) {
    for (const auto& entry : jar.depends) {
      // Only the first id decides whether the entry is ignored; the others are alternatives to it.
      if (entry.ids.empty() || ignored_dependency(entry.ids.front())) continue;
      std::string text = requirement_text(entry.requirement);
      result.requirement_texts.insert(text);
      const std::vector<Provider>* providers = nullptr;
      std::string found_id;
      // The first id that has a provider settles the lookup. Later alternatives aren't tried, even
      // if that provider's version turns out not to fit.
      for (const auto& id : entry.ids)
        if (auto hit = index.find(id); hit != index.end()) {
          providers = &hit->second;
          found_id = id;
          break;
        }
      if (!providers) {
        result.problems.push_back(make_dep_problem(jar, entry.ids.front(), text, entry.requirement, std::nullopt, {}));
        continue;
      }
      auto requirement = mod_deps::parse_requirement(entry.requirement);
      if (!requirement) continue;  // unreadable: counts as met
      // Also guards the dereferences of `parsed` below.
      if (std::any_of(providers->begin(), providers->end(), [](const Provider& p) { return !p.parsed; })) continue;
      bool met = false;
      // With providers 1.0 and 2.0 and a requirement of "<2.0", newest_only judges 2.0 alone and
      // reports a problem; otherwise 1.0 is enough to meet it.
      if (entry.newest_only) {
        const Provider* newest = &providers->front();
        for (const auto& p : *providers)
          if (mod_deps::compare_versions(*newest->parsed, *p.parsed) <= 0) newest = &p;
        met = mod_deps::requirement_matches(*requirement, *newest->parsed);
      } else {
        met = std::any_of(providers->begin(), providers->end(),
                          [&](const Provider& p) { return mod_deps::requirement_matches(*requirement, *p.parsed); });
      }
      if (met) continue;
      std::vector<std::string> files, versions;
      for (const auto& p : *providers) {
        files.push_back(p.file);
        versions.push_back(p.version);
      }
      // Sorted as text, so "10.0" comes before "9.0". The files keep provider order and don't line
      // up with the versions.
      std::sort(versions.begin(), versions.end());
      versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
      std::string joined;
      for (std::size_t i = 0; i < versions.size(); ++i) joined += (i ? ", " : "") + versions[i];
      result.problems.push_back(make_dep_problem(jar, found_id, text, entry.requirement, joined, std::move(files)));
    }
  }
  return result;
}

lib::Result<ScanResult> scan_mods_folder(const fs::path& folder, const std::vector<drops::ModPin>& selection) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return lib::fail(util::io_error(ec));
  OSTREL_CHECK(record_selection(folder, selection));
  OSTREL_CHECK(client_mod::deploy_client_mod(folder));
  return check_mods_folder(folder);
}

}  // namespace modrinth
