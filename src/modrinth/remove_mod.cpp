// remove_mod: takes an added mod (with the libraries added for it that nothing else needs) or a
// curated optional mod out of the player's setup, for every drop at once.
#include <fmt/format.h>

#include <algorithm>


#include "commands/settle_request.hpp"
#include "mod_deps/removal.hpp"
#include "modrinth/mod_commands.hpp"
#include "settings/file.hpp"

namespace modrinth {

using settings::ExtraMod;
using settings::Settings;

namespace {

// Shared refusal of both removal paths: for `who` = {"A", "B"} the message lists "A, B". It is a
// state error, and both callers return it before they change the settings or delete a jar.
lib::CommandError needed_by(std::string_view name, const std::vector<std::string>& who) {
  return lib::CommandError::state(fmt::format("{} is needed by {} — remove that first", name, fmt::join(who, ", ")));
}

void erase_slug(std::vector<ExtraMod>& mods, const std::string& slug) {
  std::erase_if(mods, [&](const ExtraMod& m) { return m.slug == slug; });
}

// Adds one file name per drop the mod is pinned for, so a mod pinned for two drops adds two. The
// drop is dropped because the jars are deleted across all instances anyway.
void add_pin_files(const ExtraMod& m, std::vector<std::string>& jars) {
  for (const auto& [drop, pin] : m.pins) {
    (void)drop;
    jars.push_back(pin.filename);
  }
}

// The slug must be present in extra_mods, because the search result is dereferenced without a
// test. remove_mod_body establishes that in the same settings update.
lib::Status remove_added(Settings& s, const std::string& slug) {
  // A copy, not a reference: the entry is erased two lines on, while its requires_ and pins are
  // still read afterwards.
  ExtraMod r = *std::find_if(s.extra_mods.begin(), s.extra_mods.end(), [&](const ExtraMod& m) { return m.slug == slug; });
  if (!r.required_by.empty()) return lib::fail(needed_by(r.name, r.required_by));
  erase_slug(s.extra_mods, slug);
  s.optional_mods.erase(slug);

  std::vector<ExtraMod> orphans;
  for (ExtraMod& e : s.extra_mods) {
    // The slug leaves required_by before the emptiness test. A library required by {x, y} keeps
    // {y} and survives the removal of x, while one with only {x} becomes an orphan if it was added
    // automatically and x lists it.
    std::erase(e.required_by, slug);
    bool required = std::find(r.requires_.begin(), r.requires_.end(), e.slug) != r.requires_.end();
    if (e.auto_dep && e.required_by.empty() && required) orphans.push_back(e);
  }
  // Orphans are copied first and erased in this second pass, since erasing from extra_mods inside
  // the loop above would invalidate its iteration. The copies also keep the pins readable for the
  // jar list.
  for (const ExtraMod& o : orphans) {
    erase_slug(s.extra_mods, o.slug);
    s.optional_mods.erase(o.slug);
  }
  std::vector<std::string> jars;
  add_pin_files(r, jars);
  for (const ExtraMod& o : orphans) add_pin_files(o, jars);
  mod_deps::delete_jars_in_all_instances(jars);
  return {};
}

lib::Status remove_curated(Settings& s, const std::string& slug) {
  OSTREL_TRY(const drops::ModCatalogue* catalogue, drops::parse_catalogue());
  std::vector<drops::ModPin> entries = mod_deps::find_catalogue_pins(*catalogue, slug);
  // A slug that is neither added nor in the catalogue counts as success and changes nothing.
  if (entries.empty()) return {};
  // A single required pin refuses the removal for every drop, as the removal cannot be limited to
  // the drops where the mod is optional.
  for (const drops::ModPin& p : entries)
    if (p.kind == drops::PinKind::required)
      return lib::fail(lib::CommandError::state(
          fmt::format("{}: is part of Ostrel's performance core and can't be removed", entries.front().name)));
  std::vector<std::string> dependents = mod_deps::pins_requiring(*catalogue, slug, s.removed_mods);
  std::sort(dependents.begin(), dependents.end());
  // unique only collapses neighbours, hence the sort before it: {b, a, b} becomes {a, b, b}, then
  // {a, b}.
  dependents.erase(std::unique(dependents.begin(), dependents.end()), dependents.end());
  if (!dependents.empty()) return lib::fail(needed_by(entries.front().name, dependents));

  // Keeps removed_mods free of duplicates when the same mod is removed again.
  if (std::find(s.removed_mods.begin(), s.removed_mods.end(), slug) == s.removed_mods.end())
    s.removed_mods.push_back(slug);
  // The choice stays recorded as an explicit false, whereas remove_added erases the key.
  s.optional_mods[slug] = false;
  std::vector<std::string> jars;
  for (const drops::ModPin& p : entries) jars.push_back(p.filename);
  mod_deps::delete_jars_in_all_instances(jars);
  return {};
}

}  // namespace

// Membership test and removal run inside one settings::update callback, so both see the same
// settings. An added entry takes precedence: a slug found in extra_mods never reaches the curated
// path.
lib::Status remove_mod_body(lib::AppState& state, const std::string& slug) {
  auto saved = settings::update(state, [&](Settings& s) -> lib::Status {
    bool added = std::any_of(s.extra_mods.begin(), s.extra_mods.end(), [&](const ExtraMod& m) { return m.slug == slug; });
    return added ? remove_added(s, slug) : remove_curated(s, slug);
  });
  if (!saved.ok()) return lib::fail(std::move(saved).error());
  return {};
}

}  // namespace modrinth

namespace modrinth::cmd {

lib::Task<lib::CommandResult> remove_mod(lib::CommandContext ctx) {
  std::string slug = ctx.args.str("slug");
  lib::AppState* state = ctx.state;
  // The job owns a copy of the slug and runs through run_blocking, because it changes the settings
  // and deletes files.
  auto job = [state, slug] { return modrinth::remove_mod_body(*state, slug); };
  lib::Status done = co_await lib::run_blocking(std::move(job));
  if (!done.ok()) co_return lib::fail(std::move(done).error());
  // Reached only after a successful removal; a refused one returns above and requests no settling.
  lib::request_settle(*state, "mod removed", modrinth::mod_change_settle_delay());
  co_return lib::Reply();
}

}  // namespace modrinth::cmd
