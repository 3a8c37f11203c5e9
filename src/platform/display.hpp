// What the system says about the displays and graphics adapters: the primary display's refresh
// rate and adaptive-sync state, and the adapters' names. On this system: XRandR for the refresh
// rate when a display is open to us, /sys/class/drm for the adapters; a test's provider file
// (the test configuration's "display_facts") replaces the display half.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DisplayFacts {
  std::optional<std::uint32_t> refresh_hz;  // present when known and 2 or more
  std::optional<bool> adaptive_sync_on;     // absent when the driver does not say
};

// The provider file: {"refresh_hz": 144, "adaptive_sync": true}, each key optional.
DisplayFacts read_display_facts_file(const std::filesystem::path& file);
DisplayFacts display_facts();

// Names of the graphics adapters under <sysfs>/class/drm (cardN/device/vendor and device), each
// once, in card order. The vendor is named (NVIDIA, AMD, Intel) so the names tell the makers apart.
std::vector<std::string> display_adapters(const std::filesystem::path& sysfs);

// Reads a kernel file (/proc, /sys) to its end, at most `cap` bytes: such files report a size of
// 0 or 4096 whatever they hold. Nothing when it cannot be opened or read.
std::optional<std::string> read_kernel_file(const std::filesystem::path& path, std::size_t cap);

}  // namespace platform
