// What Play does to game folders before a start: the cosmetic carry-over, the mod menu's
// configuration, the Vulkan check against mods that need OpenGL and the renderer line of
// options.txt.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace launch {

inline constexpr std::string_view kCarriedCosmetic = "vuzaredu_rad";

// For each real folder in <data>/instances: its account folders, then the instance folder.
std::vector<std::filesystem::path> list_game_dirs();
// Mirrors the newest game folder's "vuzaredu_rad" slots into the settings. When they changed,
// they are saved into settings.json as it is now and `settings` becomes the saved record.
void carry_cosmetic_loadout(lib::AppState& state, settings::Settings& settings);
// Turns the mod menu's update checker and badge off in <game>/config/modmenu.json.
void write_modmenu_config(const std::filesystem::path& game_dir);
// Drop ids from game version 26.2 on offer the Vulkan renderer.
bool offers_vulkan(std::string_view drop_id);
// Refuses Vulkan while a mod that needs OpenGL is in the drop's mods folder.
lib::Status check_vulkan_mods(std::string_view drop_id, bool prefer_vulkan);
// Writes the renderer choice into <game>/options.txt for a drop that offers Vulkan.
lib::Status read_renderer_preference(const std::filesystem::path& game_dir, std::string_view drop_id,
                                     bool prefer_vulkan);

}  // namespace launch
