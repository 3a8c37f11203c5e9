// A drop's effective pins: its catalogue entries followed by the player's added mods that have a
// file pinned for it, each in the shape of a catalogue entry. Every mod decision about a drop
// starts from this one list.
#pragma once
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"
#include "settings/record.hpp"

namespace modrinth {

lib::Result<std::vector<drops::ModPin>> effective_pins(std::string_view drop_id,
                                                       const std::vector<settings::ExtraMod>& extra_mods);
lib::Result<std::vector<drops::ModPin>> effective_pins(const drops::ModCatalogue& catalogue, std::string_view drop_id,
                                                       const std::vector<settings::ExtraMod>& extra_mods);

// The catalogue entries of a drop followed by the added mods' pins for it (see effective_pins).
std::vector<drops::ModPin> with_extra_pins(std::vector<drops::ModPin> pins, std::string_view drop_id,
                                           const std::vector<settings::ExtraMod>& extra_mods);

// The pin built from an added mod and its file for one drop.
drops::ModPin pin_from_extra(const settings::ExtraMod& mod, const settings::ExtraPin& pin);

// The drop's mod set as the mod list shows it: the effective pins without the curated optional
// entries the player removed (added mods stay whatever removed_mods holds).
lib::Result<std::vector<drops::ModPin>> drop_mod_set(std::string_view drop_id, const settings::Settings& settings);
lib::Result<std::vector<drops::ModPin>> drop_mod_set(const drops::ModCatalogue& catalogue, std::string_view drop_id,
                                                     const settings::Settings& settings);

}  // namespace modrinth
