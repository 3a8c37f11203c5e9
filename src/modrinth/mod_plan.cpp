/*
 * Turns a drop's catalogue pins and the player's settings into a ModPlan. plan_drop_mods merges in
 * the added mods, finds the conflict rules over that full list, and lets select_mods settle
 * choices, requirements and conflicts in that order. Defaults without a download are then taken
 * out, and only what remains goes to download_list, so the selection must be final before that
 * last step.
 */
#include "modrinth/mod_plan.hpp"

#include <algorithm>
#include <set>

#include "drops/conflicts.hpp"
#include "modrinth/download_list.hpp"
#include "modrinth/pin_list.hpp"

namespace modrinth {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The first matching test decides: a required pin is on whatever the settings say, a removed
// curated mod is off even if its stored choice is true, then an explicit choice counts, then the
// pin's default. Added mods skip the removal test, so a stale entry in removed_mods cannot hide
// them.
bool switched_on(const drops::ModPin& pin, const settings::Settings& settings) {
  if (pin.kind == drops::PinKind::required) return true;
  if (!pin.extra && contains(settings.removed_mods, pin.slug)) return false;
  auto choice = settings.optional_mods.find(pin.slug);
  return choice != settings.optional_mods.end() ? choice->second : pin.default_on;
}

// An optional mod the player never chose (on only by default) that this build cannot download is
// left out rather than failing the whole drop. A mod the player switched on, a required one, or
// one another selected mod needs still reaches the download list, which refuses it by name.
void leave_out_unpinned_defaults(ModPlan& plan, const settings::Settings& settings) {
  // Gathered from the full selection before anything is taken out, because a default that another
  // selected mod requires must stay.
  std::set<std::string> needed;
  for (const auto& p : plan.selection)
    for (const auto& r : p.requires_) needed.insert(r);
  auto by_default_only = [&](const drops::ModPin& p) {
    return p.kind == drops::PinKind::optional && !p.extra && !drops::is_pinned(p) && !needed.count(p.slug) &&
           !settings.optional_mods.count(p.slug);
  };
  // Copies first and erases second, since the erase would destroy the pins that `unavailable` has
  // to report.
  for (const auto& p : plan.selection)
    if (by_default_only(p)) plan.unavailable.push_back(p);
  std::erase_if(plan.selection, by_default_only);
}

}  // namespace

std::vector<drops::ModPin> select_mods(const std::vector<drops::ModPin>& pins, const settings::Settings& settings,
                                       const std::vector<drops::ConflictRule>& rules) {
  std::vector<drops::ModPin> selection;
  for (const auto& p : pins)
    if (switched_on(p, settings)) selection.push_back(p);

  // What the selected pins require, brought back whatever the player chose for it.
  while (true) {
    // Each round adds one level of requirements. If A requires B and B requires C, the first round
    // adds B, the second adds C and the third finds nothing needed. Mods that require each other
    // end the loop too, as both are then in `have`.
    std::set<std::string> have, needed;
    for (const auto& p : selection) have.insert(p.slug);
    for (const auto& p : selection)
      for (const auto& r : p.requires_)
        if (!have.count(r)) needed.insert(r);
    if (needed.empty()) break;
    bool added = false;
    for (const auto& p : pins)
      if (needed.count(p.slug)) {
        selection.push_back(p);
        added = true;
      }
    // A required slug that no pin offers stays in `needed` for good; without this exit the loop
    // would never end.
    if (!added) break;
  }

  std::vector<std::string> dropped;
  // Rules apply in order, and a mod dropped by one no longer counts in the next. With {A, B}
  // preferring A and then {B, C}, all three optional, B is dropped first, so C has no rival left
  // and stays.
  for (const auto& rule : rules) {
    // These pointers reach into `selection`, which therefore must not change until every rule has
    // been judged.
    std::vector<const drops::ModPin*> members;
    for (const auto& p : selection)
      if (contains(rule.mods, p.slug) && !contains(dropped, p.slug)) members.push_back(&p);
    if (members.size() < 2) continue;
    // The winner is the first required member, else the rule's preferred one, else the earliest in
    // the selection. Only optional losers are dropped, so two required members both stay.
    const drops::ModPin* winner = nullptr;
    for (const auto* m : members)
      if (m->kind == drops::PinKind::required) {
        winner = m;
        break;
      }
    if (!winner && rule.prefer)
      for (const auto* m : members)
        if (m->slug == *rule.prefer) {
          winner = m;
          break;
        }
    if (!winner) winner = members.front();
    for (const auto* m : members)
      if (m->kind == drops::PinKind::optional && m->slug != winner->slug) dropped.push_back(m->slug);
  }
  selection.erase(std::remove_if(selection.begin(), selection.end(),
                                 [&](const drops::ModPin& p) { return contains(dropped, p.slug); }),
                  selection.end());
  return selection;
}

// Reads drop_pins rather than pins, so mods the player added are not counted as curated.
std::set<std::string> curated_slugs(const ModPlan& plan) {
  std::set<std::string> slugs;
  for (const auto& p : plan.drop_pins) slugs.insert(p.slug);
  return slugs;
}

lib::Result<ModPlan> plan_drop_mods(const drops::ModCatalogue& catalogue, std::string_view drop_id,
                                    const std::filesystem::path& mods_folder, const settings::Settings& settings) {
  OSTREL_TRY(std::vector<drops::ModPin> drop_pins, drops::pins_for_version(catalogue, drop_id));
  // Passes a copy, because the untouched catalogue entries are stored in the plan as well.
  std::vector<drops::ModPin> pins = with_extra_pins(drop_pins, drop_id, settings.extra_mods);
  // The rules are found over the whole pin list, not only what ends up selected.
  std::vector<drops::ConflictRule> rules = drops::conflicts_for_mods(catalogue, settings.extra_mods, pins);
  ModPlan plan;
  plan.selection = select_mods(pins, settings, rules);
  // Moved only now, as the rules and the selection above were both worked out from `pins`.
  plan.pins = std::move(pins);
  plan.drop_pins = std::move(drop_pins);
  leave_out_unpinned_defaults(plan, settings);
  OSTREL_TRY(plan.downloads, download_list(plan.selection, mods_folder));
  return plan;
}

lib::Result<ModPlan> plan_drop_mods(std::string_view drop_id, const std::filesystem::path& mods_folder,
                                    const settings::Settings& settings) {
  OSTREL_TRY(const drops::ModCatalogue* catalogue, drops::parse_catalogue());
  return plan_drop_mods(*catalogue, drop_id, mods_folder, settings);
}

}  // namespace modrinth
