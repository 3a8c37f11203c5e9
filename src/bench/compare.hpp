// The comparison of two measured runs: the window check, the delta with its verdict, the caveats.
#pragma once
#include <string>
#include <vector>

#include "bench/records.hpp"

namespace bench {

// Refuses a pair drawn into windows of different sizes.
lib::Status check_window_sizes(const BenchRun& a, const BenchRun& b);

// Side B against side A; the verdict is decided on the unrounded difference and noise threshold.
BenchDelta compute_delta(const FrameStats& a, const FrameStats& b, const std::string& label_a,
                         const std::string& label_b);

struct CaveatContext {
  bool world_missing = false;
  std::string renderer;
  std::string world;
  bool gauntlet = false;
  int tier = 0;  // 0 high, 1 mid, 2 low, 3 ultra-low
  std::size_t segments_a = 0;
  std::uint64_t stalls_a = 0;
  std::size_t segments_b = 0;
  std::uint64_t stalls_b = 0;
};

std::vector<std::string> collect_caveats(const CaveatContext& c);

}  // namespace bench
