// The rendering backend the player chose in the game's own options.txt.
#pragma once
#include <filesystem>
#include <string_view>

namespace instance {

enum class RendererPreference { unset, default_, opengl, vulkan };

// The last line "preferredGraphicsBackend:<value>" decides ("default", "opengl" or "vulkan",
// quotes allowed); an unknown value or no such line gives unset.
RendererPreference parse_backend_preference(std::string_view text);

// <game folder>/options.txt read as UTF-8; unset when it is missing, unreadable or not UTF-8.
RendererPreference read_backend_preference(const std::filesystem::path& game_dir);

}  // namespace instance
