// Line editors for the game's settings files, the in-game mod's perf options, the player's
// newest account folder and the Fast shader preset.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/config.hpp"
#include "core/result.hpp"

namespace bench {

using PresetLines = std::vector<std::pair<std::string, std::string>>;

// options.txt: drops every "key:" line (trimmed) and appends "key:value".
std::string set_options_line(std::string_view text, std::string_view key, std::string_view value);
// A properties file: drops every "key=" line that is no comment and appends "key=value" with
// the value escaped, control characters included, so it stays one line.
std::string set_properties_line(std::string_view text, std::string_view key, std::string_view value);
// features.json: modules -> perf -> options -> name = "true" / "false"; other members kept.
std::string set_perf_option(std::string_view text, std::string_view name, bool value);
// The same with a text value (a number written as its decimal digits).
std::string set_perf_text_option(std::string_view text, std::string_view name, std::string_view value);

// Of the drop's per-account game folders (the folders beside `account_game_dir` in its parent
// "accounts" folder), the one whose options.txt was written last; on equal times the first
// listed. None when the folder cannot be listed or no entry holds an options.txt.
std::optional<std::filesystem::path> newest_account_dir(const std::filesystem::path& account_game_dir);

// The side's shader pack, or the one config/iris.properties names; a name that is not a safe
// file name counts as none.
std::optional<std::string> preset_shader_pack(const std::filesystem::path& game_dir, const BenchConfig& config);

// The Fast preset's lines for a Complementary Reimagined pack; state errors otherwise.
lib::Result<PresetLines> shader_preset_lines(std::string_view preset, std::string_view pack);

// The shader packs' option files (shaderpacks/*.txt, and the active pack's) as names in the
// shaderpacks folder; names may repeat.
void shader_settings_files(const std::filesystem::path& game_dir, std::vector<std::string>& names);

// The whole file as text; empty when missing, unreadable or not UTF-8.
std::string read_text_or_empty(const std::filesystem::path& file);

}  // namespace bench
