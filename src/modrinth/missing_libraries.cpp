/*
 * Turns the dependency problems of a folder scan into changes to the player's added mods.
 * resolve_missing_libraries takes each missing id once and hands it to repair_missing when no jar
 * provides it, or to repair_unfitting when the provided versions don't fit. Both edit one working
 * copy of the settings and note each added or replaced mod in the undo record; nothing is saved
 * here. Failed requests don't surface as errors: they only leave fewer candidates or no repair.
 * missing_library_message words the problems for the player.
 */
#include "modrinth/missing_libraries.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "mod_deps/jar_scanner.hpp"
#include "mod_deps/requirement.hpp"
#include "modrinth/address.hpp"
#include "modrinth/api.hpp"
#include "modrinth/build_choice.hpp"
#include "modrinth/extra_resolution.hpp"
#include "paths/data_folders.hpp"
#include "settings/file.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "core/runtime.hpp"

namespace mod_deps {

namespace fs = std::filesystem;
using modrinth::DepProblem;
using settings::ExtraMod;
using settings::ExtraPin;
using settings::Settings;

namespace {

// The pointer goes into the vector, so a later push_back may invalidate it.
ExtraMod* find_mod(std::vector<ExtraMod>& mods, std::string_view slug) {
  for (ExtraMod& m : mods)
    if (m.slug == slug) return &m;
  return nullptr;
}

void push_unique(std::vector<std::string>& list, const std::string& s) { modrinth::push_unique(list, s); }

std::string replaced_chars(std::string text, std::string_view from, char to) {
  for (char& c : text)
    if (from.find(c) != std::string_view::npos) c = to;
  return text;
}

// Blocking: writes the jar to a private temporary file, reads its metadata, deletes it.
bool jar_declares(const std::string& bytes, const std::string& mod_id) {
  // The scanner reads from a path, so the bytes have to go to disk first. The random name keeps
  // checks that run at the same time from sharing a file.
  fs::path dir = paths::cache_dir() / "library-check";
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path file = dir / (util::to_hex(util::random_bytes(12)) + ".jar");
  if (!util::write_file_atomic(file, bytes).ok()) return false;
  std::optional<FabricModJson> meta = scan_mod_jar(file);
  // Removed before the result is looked at, so an unreadable jar doesn't stay behind either. A
  // failed removal is ignored.
  fs::remove(file, ec);
  if (!meta) return false;
  return std::any_of(meta->provides.begin(), meta->provides.end(),
                     [&](const ProvidedMod& p) { return p.id == mod_id; });
}

// Fetches the build's jar (no more than its announced size, verified by its SHA-512) and tells
// whether its metadata declares the mod id.
lib::Task<bool> build_provides(std::shared_ptr<http::Client> client, ExtraPin pin, std::string mod_id) {
  // A failed download, a wrong size or hash, and a jar that lacks the id all give false, and the
  // caller moves on to its next candidate.
  lib::Result<http::Response> response = co_await http::send_with_retry(client, pin.url);
  if (!response.ok()) co_return false;
  lib::Result<std::string> body = co_await http::read_body_capped(std::move(*response), pin.size);
  if (!body.ok() || body->size() != pin.size || util::sha512_hex(*body) != pin.sha512) co_return false;
  // The job holds its own share of the bytes and its own copy of the id, so it doesn't depend on
  // this coroutine's frame while it runs on another thread.
  auto bytes = std::make_shared<const std::string>(std::move(*body));
  auto job = [bytes, mod_id] { return jar_declares(*bytes, mod_id); };
  lib::Result<bool> declares = co_await lib::run_blocking(std::move(job));
  co_return declares.ok() && *declares;
}

// The mod that needs the library. The slug is set only when its jar is one of the planned pins;
// for any other jar just the name is known, and no requires or required_by links are written.
struct Requirer {
  std::optional<std::string> catalogue_slug;
  std::string name;
};

lib::Task<void> repair_missing(std::shared_ptr<http::Client> client, modrinth::SearchCache& cache,
                               paths::DropId game_version, DepProblem dep,
                               Requirer requirer, std::shared_ptr<const std::set<std::string>> curated,
                               Settings* copy, ResolutionUndo* undo) {
  // Candidates are tried in the order they are added: known aliases, the projects the requirer's
  // own build depends on, the id itself, the id with dashes, then up to three search hits. A
  // repeated slug keeps its earlier place.
  std::vector<std::string> candidates;
  for (const LibraryAlias& a : LIBRARY_ALIASES)
    if (a.mod_id == dep.dep_id) push_unique(candidates, std::string(a.slug));
  if (requirer.catalogue_slug) {
    std::string project = *requirer.catalogue_slug;
    auto build = co_await modrinth::pick_fabric_build(client, project, game_version);
    if (build.ok() && build->has_value()) {
      std::vector<std::string> ids = (*build)->dependency_ids;
      // The build lists its dependencies by project id, while the candidates are slugs, hence this
      // extra lookup.
      auto projects = co_await modrinth::get_projects(client, std::move(ids));
      if (projects.ok())
        for (const modrinth::Project& p : *projects) push_unique(candidates, p.slug);
    }
  }
  push_unique(candidates, dep.dep_id);
  // An id such as "cloth_config" is also tried as "cloth-config".
  push_unique(candidates, replaced_chars(dep.dep_id, "_", '-'));
  std::set<std::string> from_search;
  {
    std::string query = replaced_chars(dep.dep_id, "_-", ' ');
    std::string sort = "relevance";
    std::optional<std::string> no_category;
    auto page = co_await modrinth::search(client, cache, game_version, std::move(query), std::move(sort),
                                          std::move(no_category), 0);
    if (page.ok())
      for (std::size_t i = 0; i < page->hits.size() && i < 3; ++i) {
        const std::string& slug = page->hits[i].slug;
        // Must run before the push_unique below, which would make every hit look already known. A
        // slug that an earlier source also named isn't marked, so it skips the jar check.
        if (!slug.empty() && std::find(candidates.begin(), candidates.end(), slug) == candidates.end())
          from_search.insert(slug);
        push_unique(candidates, slug);
      }
  }

  for (const std::string& candidate : candidates) {
    // Passes over the drop's curated mods and mods already added, including those added earlier in
    // this run, so a slug never gets a second entry.
    if (curated->count(candidate) || find_mod(copy->extra_mods, candidate)) continue;
    std::string project = candidate;
    auto build = co_await modrinth::pick_fabric_build(client, project, game_version);
    if (!build.ok() || !build->has_value()) continue;
    ExtraPin pin = (*build)->pin;
    // A free-text hit may be any project: take it only when its jar provides what is missing.
    if (from_search.count(candidate)) {
      std::string mod_id = dep.dep_id;
      bool provides = co_await build_provides(client, pin, std::move(mod_id));
      if (!provides) continue;
    }
    std::vector<std::string> one = {candidate};
    auto projects = co_await modrinth::get_projects(client, std::move(one));
    // The slug stands in as the name when the project can't be fetched.
    std::string name = candidate;
    if (projects.ok() && !projects->empty()) name = projects->front().title;

    ExtraMod e;
    e.slug = candidate;
    e.name = name;
    e.page = modrinth::project_page(candidate);
    e.summary = fmt::format("Library {} needs to run — Ostrel read that out of the jar itself.", requirer.name);
    // Pinned for this drop's game version alone.
    e.pins.emplace(game_version, pin);
    if (requirer.catalogue_slug) e.required_by = {*requirer.catalogue_slug};
    e.auto_dep = true;
    e.forced = true;
    copy->extra_mods.push_back(std::move(e));
    // Overwrites an earlier "off" for the same slug, since the requirer can't run without the
    // library.
    copy->optional_mods[candidate] = true;
    // required_by above is one direction of the link; this is the other, on the requirer's side.
    if (requirer.catalogue_slug) modrinth::add_to_requires(copy->extra_mods, requirer.catalogue_slug, candidate);
    undo->added.push_back(candidate);
    // The first candidate that works ends the search. If none does, the settings stay as they were
    // and the problem remains for the caller to report.
    co_return;
  }
}

lib::Task<void> repair_unfitting(std::shared_ptr<http::Client> client, paths::DropId game_version, DepProblem dep,
                                 Requirer requirer, std::shared_ptr<const std::vector<drops::ModPin>> planned,
                                 Settings* copy, ResolutionUndo* undo) {
  // Finds the planned mod that provides the library. When the providers are all jars outside the
  // plan, nothing is changed. The pointer stays valid across the awaits because `planned` shares
  // ownership of the list.
  const drops::ModPin* entry = nullptr;
  for (const drops::ModPin& p : *planned) {
    for (const std::string& provider : dep.found_files)
      if (p.filename == provider) {
        entry = &p;
        break;
      }
    if (entry) break;
  }
  if (!entry) co_return;
  std::optional<VersionRequirement> requirement = parse_requirement(dep.requirement);
  if (!requirement) co_return;
  std::string project = entry->slug;
  auto versions = co_await modrinth::get_project_versions(client, project, game_version);
  if (!versions.ok()) co_return;
  std::vector<modrinth::Version> kept;
  for (const modrinth::Version& v : *versions) {
    const modrinth::VersionFile* f = modrinth::primary_file(v);
    // The game version is passed along so that its own piece of a version can't meet the
    // requirement: on 1.21, "0.5+1.21" must not satisfy ">=1.0" through the 1.21.
    if (build_satisfies(*requirement, v.version_number, f ? std::string_view(f->filename) : std::string_view(),
                        game_version))
      kept.push_back(v);
  }
  // Points into `kept`, which must not change from here on.
  const modrinth::Version* chosen = modrinth::first_release(kept);
  if (!chosen) co_return;
  lib::Result<modrinth::FabricBuild> build = modrinth::check_version_files(entry->slug, *chosen);
  if (!build.ok()) co_return;
  // The choice is the build already planned, which the scan found unfitting, so pinning it again
  // would change nothing.
  if (build->pin.sha512 == entry->sha512) co_return;

  if (ExtraMod* existing = find_mod(copy->extra_mods, entry->slug)) {
    // The copy must be taken before the edits below, or the undo record would hold the new state.
    // Pins for other game versions are left alone.
    undo->replaced.push_back(*existing);
    existing->pins.insert_or_assign(game_version, build->pin);
    existing->version_range = dep.requirement_text;
    if (requirer.catalogue_slug) push_unique(existing->required_by, *requirer.catalogue_slug);
  } else {
    // The planned mod isn't among the added mods yet, so it gets an entry under its catalogue slug
    // carrying the fitting build.
    ExtraMod e;
    e.slug = entry->slug;
    e.name = entry->name;
    e.icon = entry->icon;
    e.page = entry->page;
    e.summary = fmt::format("Build that {} needs ({}) — Ostrel's own pick for this drop is {}.", dep.mod_name,
                            dep.requirement_text, entry->version_number);
    e.pins.emplace(game_version, build->pin);
    if (requirer.catalogue_slug) e.required_by = {*requirer.catalogue_slug};
    e.auto_dep = true;
    e.forced = true;
    e.version_range = dep.requirement_text;
    copy->extra_mods.push_back(std::move(e));
    undo->added.push_back(entry->slug);
  }
  if (requirer.catalogue_slug) modrinth::add_to_requires(copy->extra_mods, requirer.catalogue_slug, entry->slug);
}

}  // namespace

lib::Task<std::optional<MissingLibraryFix>> resolve_missing_libraries(std::shared_ptr<http::Client> client,
                                                                     modrinth::SearchCache& cache,
                                                                     paths::DropId game_version,
                                                                     std::vector<DepProblem> unmet,
                                                                     std::vector<drops::ModPin> planned,
                                                                     std::set<std::string> curated_slugs,
                                                                     Settings settings) {
  // The settings come in by value, so the caller's own stay untouched whatever happens here.
  if (unmet.empty()) co_return std::nullopt;
  auto curated = std::make_shared<const std::set<std::string>>(std::move(curated_slugs));
  auto planned_ptr = std::make_shared<const std::vector<drops::ModPin>>(std::move(planned));
  auto fix = std::make_shared<MissingLibraryFix>();
  fix->settings = std::move(settings);
  std::set<std::string> handled;
  for (const DepProblem& dep : unmet) {
    // Only the first problem for an id is repaired. If two mods lack the same library, the first
    // one's requirement and name are used.
    if (!handled.insert(dep.dep_id).second) continue;
    Requirer requirer{std::nullopt, dep.mod_name};
    for (const drops::ModPin& p : *planned_ptr)
      if (p.filename == dep.mod_file) {
        requirer = Requirer{p.slug, p.name};
        break;
      }
    // Absent versions mean that no jar provides the id at all. Repairs run one after another, so
    // each sees the mods added by those before it.
    if (!dep.found_versions)
      co_await repair_missing(client, cache, game_version, dep, requirer, curated, &fix->settings, &fix->undo);
    else
      co_await repair_unfitting(client, game_version, dep, requirer, planned_ptr, &fix->settings, &fix->undo);
  }
  // No value tells the caller that nothing changed.
  if (fix->undo.added.empty() && fix->undo.replaced.empty()) co_return std::nullopt;
  co_return std::move(*fix);
}

lib::CommandError missing_library_message(const std::vector<DepProblem>& unmet) {
  std::vector<std::string> pieces;
  // One piece per problem, repeated ids included: `Foo needs "bar"` when nothing provides it, `Foo
  // needs "bar" >=2.0 but has 1.4` when the version doesn't fit.
  for (const DepProblem& d : unmet) {
    std::string piece = fmt::format("{} needs \"{}\"", d.mod_name, d.dep_id);
    if (d.found_versions) piece += fmt::format(" {} but has {}", d.requirement_text, *d.found_versions);
    pieces.push_back(std::move(piece));
  }
  return lib::CommandError::state(fmt::format(
      "A mod is missing a library it can't run without: {}. Ostrel couldn't find a fitting build on Modrinth — "
      "switch that mod off in the mod list, or install the library yourself.",
      fmt::join(pieces, "; ")));
}

}  // namespace mod_deps
