// The live half of the doctor: while the game runs, one graphics-card sample from nvidia-smi and
// the game's heap from jcmd, each tool under its own 2-second limit.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_tier/tool_run.hpp"
#include "core/task.hpp"
#include "fps_doctor/finding.hpp"
#include "instance/meta.hpp"

namespace fps_doctor {

struct GpuSample {
  std::uint64_t throttle_reasons = 0;
  std::uint32_t utilization_gpu = 0;
  std::uint32_t temperature_gpu = 0;
  float power_draw = 0;
};

struct HeapInfo {
  std::uint64_t used_mib = 0;
  std::uint64_t committed_mib = 0;
  std::uint64_t max_mib = 0;
  bool operator==(const HeapInfo&) const = default;
};

std::optional<std::uint32_t> parse_leading_u32(std::string_view text);
std::optional<std::uint64_t> parse_mib(std::string_view text);

// The first data line of the CSV sample (header and short lines skipped).
std::optional<GpuSample> parse_gpu_sample(std::string_view text);
// The first ZGC or G1 heap line of GC.heap_info; all three figures or nothing.
std::optional<HeapInfo> parse_heap_info(std::string_view text);
// "G1", "ZGC" or "the garbage collector", from VM.flags.
std::string collector_name(std::string_view vm_flags);

Finding live_gpu_findings(const GpuSample& s);
Finding heap_finding(const HeapInfo& h, std::string_view collector);

struct ProbeSetup {
  std::optional<std::string> nvidia_smi;  // where the doctor's locator found it
  std::filesystem::path java_dir;         // one runtime per component
  std::chrono::milliseconds tool_limit{2000};
  std::shared_ptr<bench_tier::ToolCancel> cancel;  // set when the run is abandoned
};

// The standard setup: the doctor's nvidia-smi locator and the data folder's runtimes.
ProbeSetup default_probe_setup();

// The test configuration's "fps_doctor_limit_ms" when it gives one: the limit of each tool and of
// the whole run alike, so tools that are slow on a loaded test machine still answer. Nothing
// without a test configuration.
std::optional<std::chrono::milliseconds> test_limit();

// The program jcmd of the drop's runtime.
std::filesystem::path jcmd_path(const std::filesystem::path& java_dir, std::string_view component);

// Appends at most one graphics-card finding, then at most one heap finding. Each tool runs on the
// blocking pool, one after another; one that fails or does not answer adds nothing.
lib::Task<void> run_live_probes(std::vector<Finding>& findings, std::optional<instance::InstanceMeta> meta,
                                std::uint32_t pid, ProbeSetup setup);

}  // namespace fps_doctor
