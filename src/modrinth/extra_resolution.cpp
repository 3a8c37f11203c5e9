/*
 * Brings the pins and dependency links of the user's extra mods up to date for one game version. A
 * run fetches every mod's versions, chooses builds together, looks up the dependencies of those
 * that changed, and only then writes pins, links and new libraries into the settings. All waiting
 * comes before the first write, so a run that is abandoned or fails early leaves its settings
 * untouched. refresh_extra_mods puts a deadline around the run by letting it work on a copy, which
 * it saves and hands back only if the run finished in time with a change. The run and its caller
 * share a stop flag, a completion and a counter of runs.
 */
#include "modrinth/extra_resolution.hpp"

#include "commands/app_state.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "drops/catalogue.hpp"
#include "http/test_config.hpp"
#include "core/completion.hpp"
#include "mod_deps/requirement.hpp"
#include "modrinth/address.hpp"
#include "modrinth/api.hpp"
#include "core/async/task_group.hpp"
#include "modrinth/build_choice.hpp"
#include "modrinth/joint_choice.hpp"
#include "settings/file.hpp"

namespace modrinth {

using settings::ExtraMod;
using settings::ExtraPin;
using settings::Settings;

namespace {

using VersionsResult = lib::Result<std::vector<Version>>;

// Fetches the Fabric versions of one project per index.
using StopFlag = std::shared_ptr<std::atomic<bool>>;

// A null flag means the run has no deadline and never stops early, which is how resolve_extra_mods
// calls it.
bool stopped(const StopFlag& stop) { return stop && stop->load(); }

// One index is one project. The list is shared and read-only, so copies of the job can use it at
// the same time.
struct VersionsJob {
  std::shared_ptr<http::Client> client;
  std::shared_ptr<const std::vector<std::string>> projects;
  paths::DropId game_version;
  StopFlag stop;
  lib::Task<VersionsResult> operator()(std::size_t i) {
    // This error is never shown: the flag is not cleared once set, and resolve_until checks it
    // right after the batch and gives up.
    if (stopped(stop)) co_return lib::fail(lib::CommandError::state("abandoned"));
    std::string project = (*projects)[i];
    co_return co_await get_project_versions(client, std::move(project), game_version);
  }
};

// A build that passed the file checks and whose address differs from the mod's current pin.
struct ChosenBuild {
  std::string slug;
  FabricBuild build;
};

// A library planned for adding. Several updates may plan the same one; the writing step adds it
// once.
struct NewLibrary {
  std::string slug;
  std::string title;
  ExtraPin pin;
};

// Everything one mod's new build changes, collected before anything is written, so a mod that has
// to be held back leaves no trace.
struct ModUpdate {
  std::string slug;
  ExtraPin pin;
  std::vector<std::string> requires_;
  std::vector<std::string> incompatible;
  std::vector<NewLibrary> new_libraries;
};

// The pointer goes stale as soon as a mod is added to or erased from the list; look the mod up
// again after either.
ExtraMod* find_mod(std::vector<ExtraMod>& mods, std::string_view slug) {
  for (ExtraMod& m : mods)
    if (m.slug == slug) return &m;
  return nullptr;
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

bool remove_all(std::vector<std::string>& list, std::string_view s) {
  auto it = std::remove(list.begin(), list.end(), s);
  bool removed = it != list.end();
  list.erase(it, list.end());
  return removed;
}

// Whether a build of `mod` for another drop than this one may still need `library`: both hold a
// pin for that drop (a library only gets pins for drops where something picked it). Without such
// a drop no pinned build of any other drop can require it through this mod.
bool may_need_elsewhere(const ExtraMod& mod, const std::vector<ExtraMod>& mods, std::string_view library,
                        std::string_view game_version) {
  const ExtraMod* lib_mod = nullptr;
  for (const ExtraMod& m : mods)
    if (m.slug == library) {
      lib_mod = &m;
      break;
    }
  if (!lib_mod) return false;
  for (const auto& [drop, pin] : mod.pins) {
    (void)pin;
    // In a run for 1.21, if the mod and the library both hold a pin for 1.20, the answer is true
    // and the link is kept.
    if (drop != game_version && lib_mod->pins.count(drop)) return true;
  }
  return false;
}

// The entry starts with a pin for this drop alone and an empty required_by; the writing loop must
// link it to its requirer before the orphan sweep, which would otherwise remove it.
ExtraMod library_entry(const NewLibrary& lib, std::string_view requirer_name, const std::string& game_version) {
  ExtraMod e;
  e.slug = lib.slug;
  e.name = lib.title;
  e.page = project_page(lib.slug);
  e.summary = fmt::format("Library that {} needs to run.", requirer_name);
  e.pins.emplace(game_version, lib.pin);
  // Together with forced being false, this lets the sweep remove the library once nothing requires
  // it.
  e.auto_dep = true;
  e.forced = false;
  return e;
}

using DropPins = std::shared_ptr<const std::vector<drops::ModPin>>;

lib::Task<bool> resolve_until(std::shared_ptr<http::Client> client, paths::DropId game_version, DropPins drop_pins,
                              Settings* settings, StopFlag stop);

// Holds the copy through a shared pointer, so the raw pointer passed on stays valid even when the
// caller has given up waiting.
lib::Task<void> run_into(std::shared_ptr<http::Client> client, paths::DropId game_version, DropPins drop_pins,
                         std::shared_ptr<Settings> copy, std::shared_ptr<lib::Completion<std::optional<bool>>> done,
                         StopFlag stop, std::shared_ptr<std::atomic<int>> runs) {
  bool changed = co_await resolve_until(client, game_version, drop_pins, copy.get(), stop);
  done->set(changed);
  // Lowered when the run really ends, so runs past their deadline still count until then.
  runs->fetch_sub(1);
}

// Nothing cancels this sleep when the run finishes first; the shared pointer keeps the completion
// alive until it is over. An empty value means that time ran out.
lib::Task<void> deadline(std::chrono::steady_clock::duration after,
                         std::shared_ptr<lib::Completion<std::optional<bool>>> done) {
  co_await lib::sleep_for(after);
  done->set(std::nullopt);
}

}  // namespace

lib::Task<bool> resolve_extra_mods(std::shared_ptr<http::Client> client, paths::DropId game_version,
                                   Settings* settings) {
  StopFlag never;
  auto pins = drops::pins_for_version(game_version);
  // If the pins cannot be had, the run goes on with an empty list: no cutoffs, and no slugs
  // treated as curated.
  auto drop_pins = std::make_shared<const std::vector<drops::ModPin>>(pins.ok() ? std::move(*pins)
                                                                               : std::vector<drops::ModPin>{});
  co_return co_await resolve_until(client, game_version, drop_pins, settings, std::move(never));
}

int extra_runs_in_progress(lib::AppState& state) { return state.subsystem<ExtraRuns>().in_progress->load(); }

namespace {

// The run; once `stop` is set (the caller's deadline passed) it ends at its next step without
// sending anything more. What it changed then belongs to nobody.
lib::Task<bool> resolve_until(std::shared_ptr<http::Client> client, paths::DropId game_version, DropPins drop_pins,
                              Settings* settings, StopFlag stop) {
  std::vector<ExtraMod>& mods = settings->extra_mods;
  if (mods.empty()) co_return false;

  // Targets and their candidates, in the order the requests finish.
  auto projects = std::make_shared<std::vector<std::string>>();
  // Shares its index with projects: entry i belongs to project i, and stays empty for a mod
  // without a version range.
  std::vector<std::optional<mod_deps::VersionRequirement>> requirements;
  for (const ExtraMod& m : mods) {
    projects->push_back(m.slug);
    std::optional<mod_deps::VersionRequirement> req;
    if (m.version_range) req = mod_deps::parse_requirement(util::json::Json(*m.version_range));
    requirements.push_back(std::move(req));
  }
  VersionsJob job{client, projects, game_version, stop};
  auto answers = co_await lib::async::run_bounded<VersionsResult>(projects->size(), kVersionRequestsInFlight, job);
  if (stopped(stop)) co_return false;
  std::vector<CandidateSet> sets;
  for (auto& [i, answer] : answers) {
    // A mod whose versions could not be fetched takes no part in the choice and keeps its current
    // pin; the others go on.
    if (!answer.ok()) continue;
    sets.push_back(CandidateSet{(*projects)[i], std::move(*answer), requirements[i], game_version});
  }

  // Cutoffs from the curated libraries that some candidate requires.
  std::map<std::string, std::string> hashes = curated_pin_hashes(*drop_pins);
  // Only curated projects that some candidate requires are fetched below, which spares requests
  // for the rest.
  std::set<std::string> required_projects;
  for (const CandidateSet& s : sets)
    for (const Version& v : s.candidates)
      for (const VersionDependency& d : v.dependencies)
        if (d.dependency_type == "required" && d.project_id) required_projects.insert(*d.project_id);
  auto curated_projects = std::make_shared<std::vector<std::string>>();
  std::vector<std::string> curated_hashes;
  for (const auto& [id, sha] : hashes)
    if (required_projects.count(id)) {
      // Both lists are filled in step, so the answer index below finds the project and its hash
      // alike.
      curated_projects->push_back(id);
      curated_hashes.push_back(sha);
    }
  Cutoffs cutoffs;
  VersionsJob curated_job{client, curated_projects, game_version, stop};
  auto curated_answers =
      co_await lib::async::run_bounded<VersionsResult>(curated_projects->size(), kVersionRequestsInFlight,
                                                        curated_job);
  if (stopped(stop)) co_return false;
  for (auto& [i, answer] : curated_answers) {
    if (!answer.ok()) continue;
    if (auto t = cutoff_after(*answer, curated_hashes[i])) cutoffs[(*curated_projects)[i]] = *t;
  }

  // Choice, checks, and the builds that differ from the current pins.
  std::vector<ChosenBuild> chosen;
  for (const auto& [slug, version] : choose_builds(sets, cutoffs)) {
    lib::Result<FabricBuild> build = check_version_files(slug, *version);
    // A refused file leaves out this mod only, and no other version of it is tried in this run.
    if (!build.ok()) continue;
    if (const ExtraMod* m = find_mod(mods, slug)) {
      auto pin = m->pins.find(game_version);
      // The address identifies a build: the same address means nothing to update, so its
      // dependencies are not looked at again.
      if (pin != m->pins.end() && pin->second.url == build->pin.url) continue;
    }
    chosen.push_back(ChosenBuild{slug, std::move(*build)});
  }
  // Ends before any writing and before the orphan sweep, so the sweep runs only when at least one
  // build differs.
  if (chosen.empty()) co_return false;

  // One projects request for every dependency id of the changed builds.
  std::vector<std::string> ids;
  // Dependencies name projects by id, while the settings link mods by slug; the lookup below
  // supplies the slugs.
  for (const ChosenBuild& c : chosen) {
    ids.insert(ids.end(), c.build.required_ids.begin(), c.build.required_ids.end());
    ids.insert(ids.end(), c.build.incompatible_ids.begin(), c.build.incompatible_ids.end());
  }
  // unique drops only neighbouring repeats, hence the sort: b, a, b becomes a, b, b and then a, b.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  lib::Result<std::vector<Project>> looked_up = co_await get_projects(client, std::move(ids));
  // Without the slugs no link can be written, so a failed lookup ends the whole run with nothing
  // changed.
  if (!looked_up.ok() || stopped(stop)) co_return false;
  std::map<std::string, Project> by_id;
  for (Project& p : *looked_up) by_id.emplace(p.id, p);

  std::set<std::string> curated;
  for (const drops::ModPin& p : *drop_pins) curated.insert(p.slug);
  // A snapshot taken before the walk; libraries planned during it are found through memo instead.
  std::set<std::string> known;
  for (const ExtraMod& m : mods) known.insert(m.slug);

  // Dependency walk; a library without a build holds back the mod that needs it.
  std::map<std::string, ExtraPin> memo;
  std::vector<ModUpdate> updates;
  for (const ChosenBuild& c : chosen) {
    ModUpdate u;
    u.slug = c.slug;
    u.pin = c.build.pin;
    bool abandoned = false;
    for (const std::string& id : c.build.required_ids) {
      auto p = by_id.find(id);
      // An id the lookup did not return is passed over and does not hold the mod back.
      if (p == by_id.end()) continue;
      const std::string& d = p->second.slug;
      // Tested before the curated set, so a project that is also in the user's list still gets its
      // link.
      if (known.count(d)) {
        push_unique(u.requires_, d);
        continue;
      }
      // These are neither linked nor added as libraries.
      if (curated.count(d) || d == "fabric-api") continue;
      // A second mod needing the same library reuses the pin already picked, without another
      // request. Only successes are remembered, so a library without a build is asked for again.
      if (auto hit = memo.find(d); hit != memo.end()) {
        push_unique(u.requires_, d);
        u.new_libraries.push_back(NewLibrary{d, p->second.title, hit->second});
        continue;
      }
      std::string library = d;
      lib::Result<std::optional<FabricBuild>> picked = co_await pick_fabric_build(client, library, game_version);
      if (stopped(stop)) co_return false;
      // An error and the absence of a build have the same effect: without the library the new
      // build could not run, so the mod keeps its old pin.
      if (!picked.ok() || !picked->has_value()) {
        abandoned = true;
        break;
      }
      memo.emplace(d, (*picked)->pin);
      push_unique(u.requires_, d);
      u.new_libraries.push_back(NewLibrary{d, p->second.title, (*picked)->pin});
    }
    // Libraries already planned for this mod go with it, unless another update plans them too.
    if (abandoned) continue;
    for (const std::string& id : c.build.incompatible_ids)
      if (auto p = by_id.find(id); p != by_id.end()) u.incompatible.push_back(p->second.slug);
    updates.push_back(std::move(u));
  }

  // Writing.
  bool changed = false;
  // Nothing is awaited from here on, so the stop flag can no longer cut the run short between two
  // writes.
  for (ModUpdate& u : updates) {
    // A forced mod that lists this one in required_by stays required, even if the new build no
    // longer names it.
    for (const ExtraMod& x : mods)
      if (x.forced && contains(x.required_by, u.slug)) push_unique(u.requires_, x.slug);
    // A copy, because adding libraries below may move the mods in memory.
    std::string name = u.slug;
    if (const ExtraMod* m = find_mod(mods, u.slug)) name = m->name;
    for (const NewLibrary& l : u.new_libraries) {
      // An earlier update may have added the library already; its summary then names that first
      // requirer.
      if (find_mod(mods, l.slug)) continue;
      mods.push_back(library_entry(l, name, game_version));
      settings->optional_mods[l.slug] = true;
      changed = true;
    }
    // Looked up only after the libraries were added, since that may have moved the list.
    ExtraMod* e = find_mod(mods, u.slug);
    if (!e) continue;
    auto pin = e->pins.find(game_version);
    if (pin == e->pins.end() || pin->second.url != u.pin.url) {
      e->pins.insert_or_assign(game_version, u.pin);
      changed = true;
    }
    if (e->incompatible != u.incompatible) {
      e->incompatible = u.incompatible;
      changed = true;
    }
    // Kept because requires_ is overwritten below, and the dropped links can be found only by
    // comparing with the old list.
    std::vector<std::string> old = e->requires_;
    // A library this mod's build for another drop may still need keeps its link.
    for (const std::string& o : old)
      if (!contains(u.requires_, o) && may_need_elsewhere(*e, mods, o, game_version)) u.requires_.push_back(o);
    // The lists are compared in order, so the same slugs in a different order also count as a
    // change.
    if (e->requires_ != u.requires_) {
      e->requires_ = u.requires_;
      changed = true;
    }
    std::string slug = u.slug;
    // required_by mirrors requires_: each required mod in the list must name this one, or the
    // sweep would take it for unused.
    for (const std::string& r : u.requires_) {
      ExtraMod* target = find_mod(mods, r);
      if (target && !contains(target->required_by, slug)) {
        target->required_by.push_back(slug);
        changed = true;
      }
    }
    // The other half of the mirror: a library this mod no longer requires forgets it. If that
    // empties the required_by of an automatic, unforced library, the sweep below removes it.
    for (const std::string& o : old) {
      if (contains(u.requires_, o)) continue;
      ExtraMod* target = find_mod(mods, o);
      if (target && remove_all(target->required_by, slug)) changed = true;
    }
  }

  // Automatically added libraries nothing needs any more.
  std::vector<std::string> orphans;
  // Slugs are collected first, because erasing while walking the list would invalidate the loop.
  for (const ExtraMod& m : mods)
    if (m.auto_dep && !m.forced && m.required_by.empty()) orphans.push_back(m.slug);
  for (const std::string& o : orphans) {
    mods.erase(std::remove_if(mods.begin(), mods.end(), [&](const ExtraMod& m) { return m.slug == o; }), mods.end());
    settings->optional_mods.erase(o);
  }
  if (!orphans.empty()) co_return true;
  co_return changed;
}

}  // namespace

// Works on a copy and touches the caller's settings only when a run ends in time and reports a
// change. The state and the settings must outlive the task.
lib::Task<bool> refresh_extra_mods(lib::AppState& state, std::shared_ptr<http::Client> client,
                                   paths::DropId game_version, std::vector<drops::ModPin> drop_pins,
                                   Settings* settings) {
  if (settings->extra_mods.empty()) co_return false;
  auto ex = co_await asio::this_coro::executor;
  auto copy = std::make_shared<Settings>(*settings);
  auto done = lib::Completion<std::optional<bool>>::create(ex);
  auto stop = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<int>> runs = state.subsystem<ExtraRuns>().in_progress;
  // Raised before the run is spawned, so the run is counted from the start; run_into lowers it.
  runs->fetch_add(1);
  asio::co_spawn(ex, run_into(client, game_version,
                              std::make_shared<const std::vector<drops::ModPin>>(std::move(drop_pins)), copy, done, stop,
                              runs), asio::detached);
  asio::co_spawn(ex, deadline(http::scaled(kExtraResolutionDeadline), done), asio::detached);
  std::optional<bool> outcome = co_await done->wait();
  // The late run sees the flag at its next check and ends; whatever it writes goes into the copy,
  // which is dropped.
  if (!outcome) stop->store(true);
  if (!outcome || !*outcome) co_return false;
  // The run has finished: the copy is ours alone now.
  auto before = std::make_shared<const Settings>(*settings);
  // Both snapshots are constant and shared, so the blocking save can read them while this
  // coroutine waits.
  auto after = std::make_shared<const Settings>(*copy);
  auto save = [&state, before, after] { return mod_deps::save_resolution(state, *before, *after); };
  (void)co_await lib::run_blocking(std::move(save));
  *settings = *after;
  // True says that the settings in memory were replaced; the result of the save is not looked at.
  co_return true;
}

}  // namespace modrinth
