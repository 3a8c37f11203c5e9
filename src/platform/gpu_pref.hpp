// Which graphics processor a program runs on, per executable path, and the loader of the NVIDIA
// driver interface. On Linux the per-executable choice is kept by this stand-in in
// <data>/gpu-preferences.json (path -> preference text), and there is no NVIDIA driver
// interface to load, so load_nvapi finds none.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/result.hpp"

namespace gpu_pref {

inline constexpr const char* kHighPerformance = "GpuPreference=2;";
inline constexpr const char* kPowerSaving = "GpuPreference=1;";

// The stored preference for the executable, or none. Never fails.
std::optional<std::string> read_gpu_preference(const std::filesystem::path& executable);
// Sets (a value) or clears (none) the preference; a failure is logged and returned as the
// player's sentence.
lib::Status write_gpu_preference(const std::filesystem::path& executable, const std::optional<std::string>& value);

// The driver interface's query function: an interface id to its function, or null.
using NvapiQuery = std::function<void*(std::uint32_t)>;
inline constexpr std::uint32_t kNvapiInitialize = 0x0150E828;
inline constexpr std::uint32_t kNvapiUnload = 0xD22BDD7E;
// The initialised driver interface, or none (no driver, no query export, initialisation refused).
std::optional<NvapiQuery> load_nvapi();
// The same steps over a query function the caller found: initialise, or unload and give none.
std::optional<NvapiQuery> initialise_nvapi(NvapiQuery query);

}  // namespace gpu_pref
