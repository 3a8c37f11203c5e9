// The processor layout and the processors a tier keeps.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/result.hpp"

namespace bench_tier {

enum class HardwareTier : std::uint8_t { high = 0, mid = 1, low = 2, ultra_low = 3 };
const char* tier_name(HardwareTier t);

// Each core is the ascending list of its logical processors (0 to 63); cores ordered by their
// lowest logical processor.
using CoreList = std::vector<std::vector<std::uint32_t>>;

struct AffinityPlan {
  std::vector<std::uint32_t> logical_processors;  // ascending
  std::uint64_t mask = 0;
  std::uint64_t physical_cores = 0;
  bool operator==(const AffinityPlan&) const = default;
};

// The root the processor topology is read under: /sys, or the test configuration's "sysfs_root".
std::filesystem::path sysfs_root();

// From <root>/devices/system/cpu/cpuN/topology/thread_siblings_list of every online processor.
lib::Result<CoreList> read_topology(const std::filesystem::path& root);

// mid: one logical processor of each of 3 cores, low: of 2; ultra-low: up to two logical
// processors of the first core. high has no plan and is refused here.
lib::Result<AffinityPlan> choose_processors(HardwareTier tier, const CoreList& cores);

// Logical processors of a list such as "0-3,8,10-11"; nothing when it does not parse.
std::optional<std::vector<std::uint32_t>> parse_cpu_list(std::string_view text);

}  // namespace bench_tier
