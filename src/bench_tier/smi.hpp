// NVIDIA's nvidia-smi: where it is, how it is run, the driver version and the clock read-out.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_error.hpp"
#include "core/result.hpp"

namespace bench_tier {

// Every run of nvidia-smi ends within this; a run that does not is killed and fails.
inline constexpr std::chrono::seconds kSmiLimit{10};

// The fixed places nvidia-smi is installed at (the test configuration's "nvidia_smi_locations"
// replaces them). PATH is never among them.
std::vector<std::string> fixed_smi_locations();

// Standard output on exit code 0, else the failure text ("{program} {args}: {reason}" when it
// could not start, "nvidia-smi {args} failed: {stderr or stdout}" on another exit code).
struct SmiRun {
  std::optional<std::string> out;
  std::string failure;
  bool ok() const { return out.has_value(); }
};
SmiRun run_smi(const std::string& program, const std::vector<std::string>& args,
               std::chrono::milliseconds limit = kSmiLimit);

// The first non-empty line of the driver-version query, trimmed.
std::optional<std::string> driver_version(const std::string& program);

struct TierSmi {
  std::optional<std::string> path;            // a fixed location that answered: the one the tiers lock with
  std::optional<std::string> driver_version;  // from that one, or from a PATH copy (which locks nothing)
};
// The fixed locations in order, then "nvidia-smi" through PATH last; the first that reports a
// driver version wins. A copy found only through PATH gives the version but no path, so no
// clock command ever runs through PATH.
TierSmi locate_tier_smi();

// The doctor's locator: the first fixed location that is a regular file. Runs nothing.
std::optional<std::string> find_nvidia_smi();

struct ClockReadout {
  std::optional<std::uint32_t> graphics_mhz;
  std::optional<std::uint32_t> memory_mhz;
};
// The "Clocks" section of `nvidia-smi -q -d CLOCK`.
ClockReadout parse_clock_readout(std::string_view text);

// The error for a refused lock command: the failure text and why the run stops.
lib::CommandError explain_lock_failure(std::string_view failure);

}  // namespace bench_tier
