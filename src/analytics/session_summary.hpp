// The play-session summary the in-game mod leaves in a game folder (ostrel-session.json): read
// once and deleted after the game ends, and turned into usage events while statistics are on.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/analytics.hpp"

namespace analytics {

inline constexpr std::string_view kSessionFile = "ostrel-session.json";

// Blocking; never fails. Records "perf.summary", "hud.summary" and "feature.use" events.
void track_session_summary(Analytics& a, const std::filesystem::path& game_dir);
// A hardware tier for an adapter name: "ultra", "high", "mid", "low" or "unknown".
std::string gpu_tier(std::string_view adapter);
// The decimal number after the first occurrence of `needle` (white space skipped).
std::optional<std::uint32_t> number_after(std::string_view text, std::string_view needle);

}  // namespace analytics
