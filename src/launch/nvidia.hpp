// The driver-profile job of a game start: the high-performance GPU preference for the game's
// Java program, the NVIDIA driver profile carrying the player's three driver choices, and the
// marker that says for which program and choices the job last succeeded.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/task.hpp"
#include "platform/gpu_pref.hpp"
#include "settings/record.hpp"

namespace lib {
struct AppState;
}

namespace launch {

struct DriverChoices {
  bool threaded_opt_off = false;
  bool prefer_max_pstate = false;
  bool vsync_force_off = false;
  bool operator==(const DriverChoices&) const = default;
};
DriverChoices driver_choices(const settings::Settings& s);

// <cache>/nvapi-drs-marker.json.
std::filesystem::path drs_marker_path();
// True when the marker parses, names this program and these choices, and records a job that
// did its work (a failed attempt is tried again, with the start waiting for it).
bool marker_current(const std::filesystem::path& javaw, const DriverChoices& choices);

// Our records of the driver's settings database, as the stand-in interface passes them.
struct DrsApplication {
  std::uint32_t version = 0x00013008;
  std::uint32_t is_predefined = 0;
  char16_t app_name[2048] = {};
  char16_t friendly_name[2048] = {};
  char16_t launcher[2048] = {};
};
struct DrsProfile {
  std::uint32_t version = 0x00011014;
  char16_t profile_name[2048] = {};
  std::uint32_t gpu_support = 0;
  std::uint32_t is_predefined = 0;
  std::uint32_t num_apps = 0;
  std::uint32_t num_settings = 0;
};
struct DrsSetting {
  std::uint32_t version = 0x00013020;
  std::uint32_t setting_id = 0;
  std::uint32_t setting_type = 0;
  std::uint32_t setting_location = 0;
  std::uint32_t is_current_predefined = 0;
  std::uint32_t current_value = 0;
};

inline constexpr std::int32_t kSettingNotFound = -166;

// The NVAPI stage: an error text, or none when the profile is as wanted.
std::optional<std::string> apply_driver_profile(const gpu_pref::NvapiQuery& query, const std::filesystem::path& javaw,
                                                const DriverChoices& choices);

// The whole job: GPU preference, NVAPI stage (through `loader`), marker. Blocking; never fails.
void apply_nvidia_profile(const std::filesystem::path& javaw, const DriverChoices& choices,
                          const std::function<std::optional<gpu_pref::NvapiQuery>()>& loader = gpu_pref::load_nvapi);

// The longest a start waits for the job when the marker is not current.
inline constexpr std::chrono::milliseconds kDriverJobWait{3000};

// Before a start: runs the job on the blocking pool, waiting for it (at most kDriverJobWait)
// only when the marker is not current.
lib::Task<void> driver_profile_before_start(lib::AppState& state, std::filesystem::path javaw,
                                            const settings::Settings& settings);

}  // namespace launch
