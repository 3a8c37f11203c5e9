/*
 * Turns the kernel's per-processor sysfs files into a list of physical cores, then picks from it
 * the processors a tier may use. read_topology runs each sibling list through parse_cpu_list and
 * merges equal ones into cores; choose_processors takes that ordered list and builds the affinity
 * mask. The mask has 64 bits, so higher processors are dropped while reading, and the shift that
 * builds the mask relies on this.
 */
#include "bench_tier/topology.hpp"

#include <algorithm>
#include <charconv>
#include <set>

#include <fmt/format.h>

#include "core/user_error.hpp"
#include "http/test_config.hpp"
#include "platform/display.hpp"
#include "util/text.hpp"

namespace bench_tier {

namespace fs = std::filesystem;

const char* tier_name(HardwareTier t) {
  switch (t) {
    case HardwareTier::high: return "high";
    case HardwareTier::mid: return "mid";
    case HardwareTier::low: return "low";
    case HardwareTier::ultra_low: return "ultra-low";
  }
  return "high";
}

fs::path sysfs_root() {
  const auto& raw = http::test_config().raw;
  if (auto it = raw.find("sysfs_root"); it != raw.end() && it->is_string()) return it->get<std::string>();
  return "/sys";
}

// "0-3,8" gives 0, 1, 2, 3, 8. Blank text gives an empty list, while a malformed item such as
// "3-1" or "2," rejects the whole text.
std::optional<std::vector<std::uint32_t>> parse_cpu_list(std::string_view text) {
  text = util::trim_unicode_space(text);
  std::vector<std::uint32_t> out;
  if (text.empty()) return out;
  // The number must fill the whole item, so "3x" is refused rather than read as 3.
  auto num = [](std::string_view s, std::uint32_t& n) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
  };
  while (true) {
    std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    std::size_t dash = item.find('-');
    std::uint32_t lo = 0, hi = 0;
    if (dash == std::string_view::npos) {
      if (!num(item, lo)) return std::nullopt;
      hi = lo;
    } else if (!num(item.substr(0, dash), lo) || !num(item.substr(dash + 1), hi) || hi < lo || hi - lo > 4096) {
      return std::nullopt;
    }
    for (std::uint32_t n = lo; n <= hi; ++n) out.push_back(n);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

lib::Result<CoreList> read_topology(const fs::path& root) {
  const fs::path cpus = root / "devices" / "system" / "cpu";
  std::error_code ec;
  fs::directory_iterator it(cpus, ec);
  if (ec) {
    util::log_error("processor topology", fmt::format("{}: {}", cpus.string(), ec.message()));
    return lib::fail(lib::CommandError::state("Couldn't read this PC's processor layout — the tier can't be simulated."));
  }
  // Every thread of a core reports the same siblings, so the set keeps one entry per core: with
  // two threads each, cpu0 and cpu4 both yield {0, 4}, stored once.
  std::set<std::vector<std::uint32_t>> cores;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    std::uint32_t n = 0;
    // Keeps only "cpu" followed by digits to the end of the name; neighbours such as "cpufreq"
    // fail the number check.
    if (name.size() < 4 || name.rfind("cpu", 0) != 0 ||
        std::from_chars(name.data() + 3, name.data() + name.size(), n).ptr != name.data() + name.size())
      continue;
    // Only a readable "0" excludes a processor; one without this file counts as online, as is
    // usual for cpu0.
    if (auto online = platform::read_kernel_file(entry.path() / "online", 64);
        online && util::trim_unicode_space(*online) == "0")
      continue;
    auto siblings = platform::read_kernel_file(entry.path() / "topology" / "thread_siblings_list", 4096);
    std::optional<std::vector<std::uint32_t>> list = siblings ? parse_cpu_list(*siblings) : std::nullopt;
    if (!list) list = std::vector<std::uint32_t>{n};  // no topology: a core of its own
    std::vector<std::uint32_t> core;
    for (std::uint32_t lp : *list)
      if (lp < 64) core.push_back(lp);  // the mask has 64 bits: the rest are out of reach
    std::sort(core.begin(), core.end());
    core.erase(std::unique(core.begin(), core.end()), core.end());
    // A core whose processors are all 64 or above ends up empty and is left out.
    if (!core.empty()) cores.insert(core);
  }
  if (cores.empty())
    return lib::fail(lib::CommandError::state("Windows reported no processor topology (GetLogicalProcessorInformationEx)"));
  CoreList out(cores.begin(), cores.end());
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
  return out;
}

// Relies on the order of the core list: the lowest-numbered cores are taken first, so the same
// machine gets the same plan each time.
lib::Result<AffinityPlan> choose_processors(HardwareTier tier, const CoreList& cores) {
  AffinityPlan plan;
  if (tier == HardwareTier::mid || tier == HardwareTier::low) {
    std::size_t wanted = tier == HardwareTier::mid ? 3 : 2;
    if (cores.size() < wanted)
      return lib::fail(lib::CommandError::state(fmt::format(
          "The '{}' tier needs {} physical cores and this machine reports {} — the tier cannot be simulated here, "
          "and measuring the machine as it is under a '{}' label would be a lie.",
          tier_name(tier), wanted, cores.size(), tier_name(tier))));
    // One thread per core, so no two chosen processors share a core: from {0,4}, {1,5}, {2,6} the
    // mid tier takes 0, 1, 2, which makes mask 7.
    for (std::size_t i = 0; i < wanted; ++i) plan.logical_processors.push_back(cores[i].front());
    plan.physical_cores = wanted;
  } else if (tier == HardwareTier::ultra_low) {
    if (cores.empty()) return lib::fail(lib::CommandError::state("This machine reports no physical cores at all"));
    // Keeps both threads of a single core, or its only one: {0,4} gives mask 1 + 16 = 17.
    for (std::size_t i = 0; i < cores.front().size() && i < 2; ++i) plan.logical_processors.push_back(cores.front()[i]);
    plan.physical_cores = 1;
  } else {
    return lib::fail(lib::CommandError::state("The high tier keeps every processor"));
  }
  std::sort(plan.logical_processors.begin(), plan.logical_processors.end());
  // The one is widened to 64 bits before shifting, since a plain int could not reach processors 32
  // to 63.
  for (std::uint32_t lp : plan.logical_processors) plan.mask |= std::uint64_t{1} << lp;
  return plan;
}

}  // namespace bench_tier
