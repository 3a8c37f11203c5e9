// The per-executable graphics preference ("GpuPreference=1;" and the like) that the ultra-low
// tier sets for the game's Java and the doctor reads. Here it is kept by the launcher itself in
// gpu-preferences.json in the data folder (one string per executable path), the smallest stand-in
// of the system's store; the launch code is to own the real one.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace bench_tier {

std::filesystem::path gpu_preferences_path();

// None when there is no value or the store cannot be read; an empty text when it is empty.
std::optional<std::string> read_gpu_preference(std::string_view exe_path);

// Writes the value (or removes it, a missing value counting as removed), atomically. Failure:
// a state error with the player's sentence, after one "ostrel: {tag} — {error}" line.
lib::Status write_gpu_preference(std::string_view exe_path, const std::optional<std::string>& value);

}  // namespace bench_tier
