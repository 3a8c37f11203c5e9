// Simulated weaker hardware for an A/B benchmark: fewer processors for the game, locked graphics
// and memory clocks, or the integrated graphics; undone when the guard goes.
//
//   auto guard = co_await bench_tier::apply_tier_job(tier, javaw);   // blocking pool
//   ... start the game with (*guard)->plan: SpawnOptions::cpu_affinity and
//       "-XX:ActiveProcessorCount=N", then record_pinning(...) ...
//   co_await bench_tier::release_tier_job(std::move(*guard));        // blocking pool
//
// Before the first change to the machine a "pending tier undo" marker is written to the data
// folder; release removes it. A launcher that died with a tier applied finds the marker at its
// next start and undoes the tier then (replay_pending_undo).
#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "bench_tier/report.hpp"
#include "bench_tier/topology.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace bench_tier {

struct GpuPreferenceRestore {
  std::string exe_path;
  std::optional<std::string> previous;
};

class TierGuard {
 public:
  TierGuard() = default;
  ~TierGuard();  // release_tier
  TierGuard(const TierGuard&) = delete;
  TierGuard& operator=(const TierGuard&) = delete;

  std::optional<AffinityPlan> plan;
  std::optional<std::string> nvidia_smi;
  HardwareTier tier = HardwareTier::high;

  // A copy of the report, taken under its lock.
  TierReport snapshot() const;
  // Writes the pinning fields when the mask read back from the game equals the plan's.
  bool record_pinning(std::uint64_t read_back_mask);

  // For the steps of this module.
  mutable std::mutex report_lock;
  TierReport report;
  std::mutex restore_lock;
  std::optional<GpuPreferenceRestore> restore;
  std::atomic<bool> clocks_locked{false};
  bool released = false;
};

// Synchronous and blocking (nvidia-smi runs, read-back waits): call it on the blocking pool.
lib::Result<std::unique_ptr<TierGuard>> apply_tier(HardwareTier tier, const std::string& javaw_path);

lib::Status lock_graphics_clock(TierGuard& guard, std::uint32_t max_mhz);
lib::Status lock_memory_clock(TierGuard& guard, std::uint32_t mhz);

// Undoes what the guard set (clock reset, then the graphics preference), once; logs what it
// could not undo and never fails. Blocking.
void release_tier(TierGuard& guard);

// The two ends as jobs on the blocking pool, so no runtime worker waits on nvidia-smi.
lib::Task<lib::Result<std::unique_ptr<TierGuard>>> apply_tier_job(HardwareTier tier, std::string javaw_path);
lib::Task<void> release_tier_job(std::unique_ptr<TierGuard> guard);

std::filesystem::path pending_undo_path();
// Undoes a tier a previous run left applied (clock reset through the recorded nvidia-smi, the
// graphics preference written back) and removes the marker. True when there was one. Blocking.
bool replay_pending_undo();

// The processors of a running process, as a mask of processors 0 to 63.
std::optional<std::uint64_t> read_process_affinity(pid_t pid);

}  // namespace bench_tier
