// The finding rules of the static diagnosis, in the order they run. Each reads only the facts
// gathered beforehand, so they are pure.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fps_doctor/finding.hpp"
#include "fps_doctor/readers.hpp"
#include "instance/meta.hpp"
#include "instance/options.hpp"
#include "settings/record.hpp"

namespace fps_doctor {

struct DiagnosisInputs {
  std::string drop_id;
  std::optional<std::string> account_id;
  settings::Settings settings;
  std::filesystem::path game_dir;
  std::optional<instance::InstanceMeta> meta;
  VideoOptions video;
  IrisOptions iris;
  std::optional<std::uint32_t> refresh_hz;
  std::vector<std::string> adapters;
  // What the driver says of adaptive sync on the primary display; absent when it does not answer.
  std::optional<bool> adaptive_sync_on;
  // The graphics preference stored for the game's Java (read only when meta is present).
  std::optional<std::string> gpu_preference;
  instance::RendererPreference renderer = instance::RendererPreference::unset;
  std::uint64_t total_ram_mib = 0;  // 0: unknown
};

void video_and_vsync_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void frame_cap_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void adaptive_sync_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void shadow_distance_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void gpu_preference_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void renderer_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void memory_findings(const DiagnosisInputs& in, std::vector<Finding>& out);
void perf_mod_findings(const DiagnosisInputs& in, std::vector<Finding>& out);

// Every group in order.
std::vector<Finding> apply_rules(const DiagnosisInputs& in);

Finding vrr_cap_finding(std::uint32_t cap, std::uint32_t refresh);
Finding no_instance_finding();

}  // namespace fps_doctor
