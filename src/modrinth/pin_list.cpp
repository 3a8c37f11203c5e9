/*
 * Builds the list of pins that apply to a drop by laying the player's added mods over the
 * catalogue entries. with_extra_pins does the merging and effective_pins feeds it the catalogue's
 * pins for the drop. drop_mod_set then filters that result by the player's removals. The overloads
 * without a catalogue parse it first and pass it on.
 */
#include "modrinth/pin_list.hpp"

#include <algorithm>

namespace modrinth {

// The mod supplies identity, requirements and texts, while the per-drop pin supplies the file.
// Being optional with default_on set, the result is selected unless the player switched it off,
// and `extra` exempts it from removed_mods.
drops::ModPin pin_from_extra(const settings::ExtraMod& mod, const settings::ExtraPin& pin) {
  drops::ModPin p;
  p.slug = mod.slug;
  p.name = mod.name;
  p.kind = drops::PinKind::optional;
  p.default_on = true;
  p.requires_ = mod.requires_;
  p.channel = pin.channel;
  p.version_number = pin.version_number;
  p.filename = pin.filename;
  p.url = pin.url;
  p.sha512 = pin.sha512;
  p.size = pin.size;
  p.icon = mod.icon;
  p.blurb = mod.summary;
  p.about = mod.summary;
  p.page = mod.page;
  p.extra = true;
  return p;
}

lib::Result<std::vector<drops::ModPin>> effective_pins(const drops::ModCatalogue& catalogue, std::string_view drop_id,
                                                       const std::vector<settings::ExtraMod>& extra_mods) {
  OSTREL_TRY(std::vector<drops::ModPin> pins, drops::pins_for_version(catalogue, drop_id));
  return with_extra_pins(std::move(pins), drop_id, extra_mods);
}

std::vector<drops::ModPin> with_extra_pins(std::vector<drops::ModPin> pins, std::string_view drop_id,
                                           const std::vector<settings::ExtraMod>& extra_mods) {
  for (const auto& mod : extra_mods) {
    // An added mod with no file for this drop is skipped, so it takes part only in the drops it
    // has a pin for.
    auto file = mod.pins.find(std::string(drop_id));
    if (file == mod.pins.end()) continue;
    // The search also covers pins appended earlier in this loop, so a slug is not added twice.
    // When the slug exists, only a forced mod with a version range replaces the file. Any other
    // added mod leaves the existing pin as it was.
    auto same = std::find_if(pins.begin(), pins.end(), [&](const drops::ModPin& p) { return p.slug == mod.slug; });
    if (same == pins.end()) {
      pins.push_back(pin_from_extra(mod, file->second));
    } else if (mod.forced && mod.version_range) {
      // An override of a pinned build: the file changes, everything else of the pin stays.
      same->version_number = file->second.version_number;
      // Version, channel, name, address, digest and size describe one file and must change
      // together, or the download would be checked against another build's digest.
      same->channel = file->second.channel;
      same->filename = file->second.filename;
      same->url = file->second.url;
      same->sha512 = file->second.sha512;
      same->size = file->second.size;
    }
  }
  return pins;
}

lib::Result<std::vector<drops::ModPin>> effective_pins(std::string_view drop_id,
                                                       const std::vector<settings::ExtraMod>& extra_mods) {
  OSTREL_TRY(const drops::ModCatalogue* catalogue, drops::parse_catalogue());
  return effective_pins(*catalogue, drop_id, extra_mods);
}

lib::Result<std::vector<drops::ModPin>> drop_mod_set(const drops::ModCatalogue& catalogue, std::string_view drop_id,
                                                     const settings::Settings& settings) {
  OSTREL_TRY(std::vector<drops::ModPin> pins, effective_pins(catalogue, drop_id, settings.extra_mods));
  const auto& removed = settings.removed_mods;
  pins.erase(std::remove_if(pins.begin(), pins.end(),
                            [&](const drops::ModPin& p) {
                              // A required pin stays even when its slug is in removed_mods. A
                              // curated pin whose file was overridden still has `extra` unset, so
                              // it can be removed like before. Choices in optional_mods are not
                              // consulted, so a mod that is merely switched off remains listed.
                              return p.kind == drops::PinKind::optional && !p.extra &&
                                     std::find(removed.begin(), removed.end(), p.slug) != removed.end();
                            }),
             pins.end());
  return pins;
}

lib::Result<std::vector<drops::ModPin>> drop_mod_set(std::string_view drop_id, const settings::Settings& settings) {
  OSTREL_TRY(const drops::ModCatalogue* catalogue, drops::parse_catalogue());
  return drop_mod_set(*catalogue, drop_id, settings);
}

}  // namespace modrinth
