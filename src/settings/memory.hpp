// The machine's total physical memory, from which the automatic Java heap is derived.
#pragma once
#include <cstdint>

namespace settings {

// Total physical memory in MiB (bytes >> 20), measured once per process; 0 when the system
// cannot be asked. Safe from any thread.
std::uint64_t total_memory_mib();

// The conversion behind it: a byte count to whole MiB.
constexpr std::uint64_t bytes_to_mib(std::uint64_t bytes) { return bytes >> 20; }

}  // namespace settings
