/*
 * Decides whether an installed drop can be used without being prepared again. The overloads form a
 * chain: the first parses the catalogue, the second plans the drop's mods from it, and the third
 * makes the checks. Those compare the record with the clock and the plan in memory before touching
 * files, and the first failure ends them with false.
 */
#include "mod_commands/readiness.hpp"

#include <algorithm>
#include <system_error>

#include "mod_deps/deps_state.hpp"
#include "modrinth/mod_plan.hpp"
#include "paths/paths.hpp"

namespace mod_commands {

namespace fs = std::filesystem;

bool setup_is_ready(std::string_view drop_id, const settings::Settings& settings, const SetupRecordView& record,
                    std::optional<std::int64_t> now_unix) {
  auto catalogue = drops::parse_catalogue();
  return catalogue.ok() && setup_is_ready(**catalogue, drop_id, settings, record, now_unix);
}

bool setup_is_ready(const drops::ModCatalogue& catalogue, std::string_view drop_id, const settings::Settings& settings,
                    const SetupRecordView& record, std::optional<std::int64_t> now_unix) {
  const fs::path mods = paths::instances_dir() / std::string(drop_id) / "mods";
  auto plan = modrinth::plan_drop_mods(catalogue, drop_id, mods, settings);
  return plan.ok() && setup_is_ready(*plan, mods, record, now_unix);
}

bool setup_is_ready(const modrinth::ModPlan& plan, const fs::path& mods, const SetupRecordView& record,
                    std::optional<std::int64_t> now_unix) {
  constexpr std::int64_t kWeek = 604800;
  if (now_unix && *now_unix >= 0) {
    std::uint64_t now = static_cast<std::uint64_t>(*now_unix);
    // A record later than the clock gets age 0 instead of wrapping around. With last_setup_unix
    // 1000, a clock of 605800 gives 604800 and passes; 605801 fails.
    std::uint64_t age = now > record.last_setup_unix ? now - record.last_setup_unix : 0;
    if (age > static_cast<std::uint64_t>(kWeek)) return false;
  }
  const auto& selection = plan.selection;
  // For a plan without duplicates, equal counts plus the search below mean the same set, so an
  // installed mod that is no longer planned also fails.
  if (selection.size() != record.installed_mods.size()) return false;
  for (const auto& p : selection) {
    bool installed = std::any_of(record.installed_mods.begin(), record.installed_mods.end(), [&](const drops::ModPin& m) {
      return m.slug == p.slug && m.version_number == p.version_number;
    });
    if (!installed) return false;
  }
  auto readable = [](const fs::path& p) {
    std::error_code ec;
    // Follows links, so a link whose target is gone counts as missing.
    auto st = fs::status(p, ec);
    return !ec && fs::exists(st);
  };
  for (const auto& file : record.classpath)
    if (!readable(file)) return false;
  for (const auto& p : selection)
    if (!readable(mods / p.filename)) return false;
  return mod_deps::deps_state_matches(mods);
}

}  // namespace mod_commands
