// What a simulated hardware tier actually set on this machine, kept with each benchmark result.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "util/json.hpp"
#include "util/record.hpp"

namespace bench_tier {

struct TierReport {
  std::string tier;
  std::optional<std::string> affinity_requested_hex;
  std::optional<std::string> affinity_mask_hex;
  std::vector<std::uint32_t> logical_processors;
  std::optional<std::uint64_t> physical_cores;
  std::optional<std::uint32_t> active_processor_count;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> graphics_lock_mhz;
  std::optional<std::uint32_t> graphics_clock_mhz;
  std::optional<std::uint32_t> memory_lock_mhz;
  std::optional<std::uint32_t> memory_clock_mhz;
  std::optional<std::string> driver_version;
  std::optional<std::string> gpu_preference;
  bool operator==(const TierReport&) const = default;
};

// "0x" and lower-case hexadecimal digits without leading zeros.
std::string mask_hex(std::uint64_t mask);

// All twelve keys in field order; absent values as null.
util::json::Json tier_report_json(const TierReport& r);
// The stored form back: only "tier" is required, a missing list is empty, a repeated key or a
// value of the wrong type refuses the record.
lib::Result<TierReport> read_tier_report(std::string_view json_text);

// The one-line summary the benchmark logs.
std::string describe_affinity(const TierReport& r);

// The tier report as a nested record: only `tier` is required, a missing processor list is empty.
lib::Status read_graphics_lock(const util::json::Value& v, std::optional<std::pair<std::uint32_t, std::uint32_t>>& out);
util::json::Json write_graphics_lock(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& lock);

constexpr auto record_table(const TierReport*) {
  using util::record::field;
  using util::record::required;
  using T = TierReport;
  return util::record::table<T>(
      "TierReport", field("tier", &T::tier, required), field("affinity_requested_hex", &T::affinity_requested_hex),
      field("affinity_mask_hex", &T::affinity_mask_hex), field("logical_processors", &T::logical_processors),
      field("physical_cores", &T::physical_cores), field("active_processor_count", &T::active_processor_count),
      field<read_graphics_lock, write_graphics_lock>("graphics_lock_mhz", &T::graphics_lock_mhz),
      field("graphics_clock_mhz", &T::graphics_clock_mhz), field("memory_lock_mhz", &T::memory_lock_mhz),
      field("memory_clock_mhz", &T::memory_clock_mhz), field("driver_version", &T::driver_version),
      field("gpu_preference", &T::gpu_preference));
}


}  // namespace bench_tier
