#include "mod_deps/resolution.hpp"

#include <algorithm>
#include <string_view>

#include "settings/file.hpp"

namespace mod_deps {

using settings::ExtraMod;
using settings::Settings;

namespace {
bool has_slug(const std::vector<ExtraMod>& mods, std::string_view slug) {
  return std::any_of(mods.begin(), mods.end(), [&](const ExtraMod& m) { return m.slug == slug; });
}
}  // namespace

Settings apply_resolution_to_settings(Settings loaded, const Settings& before, const Settings& after) {
  std::vector<std::string> removed;
  for (const ExtraMod& m : before.extra_mods)
    if (!has_slug(after.extra_mods, m.slug)) removed.push_back(m.slug);
  std::erase_if(loaded.extra_mods, [&](const ExtraMod& m) {
    return std::find(removed.begin(), removed.end(), m.slug) != removed.end();
  });
  for (const ExtraMod& m : after.extra_mods) {
    auto it = std::find_if(loaded.extra_mods.begin(), loaded.extra_mods.end(),
                           [&](const ExtraMod& l) { return l.slug == m.slug; });
    if (it != loaded.extra_mods.end()) *it = m;
    else if (!has_slug(before.extra_mods, m.slug)) loaded.extra_mods.push_back(m);
  }
  for (const std::string& r : removed)
    if (!after.optional_mods.count(r)) loaded.optional_mods.erase(r);
  for (const auto& [key, value] : after.optional_mods) {
    auto b = before.optional_mods.find(key);
    if (b != before.optional_mods.end() && b->second == value) continue;
    loaded.optional_mods[key] = value;
  }
  return loaded;
}

lib::Status save_resolution(lib::AppState& state, const Settings& before, const Settings& after) {
  auto saved = settings::update(state, [&](Settings& stored) -> lib::Status {
    stored = apply_resolution_to_settings(std::move(stored), before, after);
    return {};
  });
  if (!saved.ok()) return lib::fail(std::move(saved).error());
  return {};
}

void undo_resolution(Settings& settings, const ResolutionUndo& undo) {
  for (const std::string& slug : undo.added) {
    std::erase_if(settings.extra_mods, [&](const ExtraMod& m) { return m.slug == slug; });
    settings.optional_mods.erase(slug);
    for (ExtraMod& m : settings.extra_mods) std::erase(m.requires_, slug);
  }
  for (const ExtraMod& saved : undo.replaced)
    for (ExtraMod& m : settings.extra_mods)
      if (m.slug == saved.slug) {
        m = saved;
        break;
      }
}

lib::Status save_undone_resolution(lib::AppState& state, const Settings& resolved, const Settings& undone) {
  return save_resolution(state, resolved, undone);
}

}  // namespace mod_deps
