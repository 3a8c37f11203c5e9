// One run of the FPS doctor: the static half as a blocking job, then the live probes when the
// game runs, all under one time limit; the findings sorted issue → warn → info.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/command.hpp"
#include "commands/command_row.hpp"
#include "core/task.hpp"
#include "fps_doctor/finding.hpp"
#include "fps_doctor/live.hpp"
#include "fps_doctor/static_half.hpp"

namespace fps_doctor {

inline constexpr std::chrono::seconds kRunLimit{9};

// Kept in the AppState: whether a static half is still running. Only one runs at a time; a call
// that finds one still stuck answers "timed-out" at once instead of starting another thread.
struct DoctorState {
  std::atomic<bool> static_in_flight{false};
};

struct DoctorHooks {
  std::function<StaticDiagnosis(const std::optional<std::string>&)> diagnose =
      [](const std::optional<std::string>& drop) { return diagnose_static(drop); };
  std::function<ProbeSetup()> probes = default_probe_setup;
  std::chrono::milliseconds limit = test_limit().value_or(kRunLimit);
};

lib::Task<DoctorReport> run_doctor(DoctorState& state, std::optional<std::string> drop_id, DoctorHooks hooks = {});

std::vector<lib::CommandRow> command_rows();

namespace cmd {
lib::Task<lib::CommandResult> fps_doctor_run(lib::CommandContext ctx);
}  // namespace cmd

}  // namespace fps_doctor
