#include <gtest/gtest.h>

#include "bench_tier/smi.hpp"
#include "bench_tier/topology.hpp"

using bench_tier::parse_clock_readout;

TEST(ClockReadout, OnlyTheClocksSectionCounts) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::uint32_t> graphics, memory;
  } cases[] = {
      {"max clocks do not count",
       "==============NVSMI LOG==============\n\nGPU 00000000:01:00.0\n    Clocks\n        Graphics : 210 MHz\n"
       "        Memory : 405 MHz\n    Max Clocks\n        Graphics : 3105 MHz\n        Memory : 14001 MHz\n",
       210, 405},
      {"a key before any title, and the applications section, are ignored",
       "Graphics : 100 MHz\nApplications Clocks\n    Graphics : 999 MHz\n    Memory : 998 MHz\n", std::nullopt,
       std::nullopt},
      {"N/A is no reading", "Clocks\n Graphics : N/A\n Memory : 13801 MHz\n", std::nullopt, 13801},
      {"later line of a key overwrites", "Clocks\n Graphics : 1500 MHz\n Graphics : N/A\n", std::nullopt, std::nullopt},
      {"plus sign and crlf", "Clocks\r\n Graphics : +1485 MHz\r\n", 1485, std::nullopt},
      {"no number", "Clocks\n Graphics : MHz\n Memory : x MHz\n", std::nullopt, std::nullopt},
      {"title must be exactly Clocks", "Clocks Event Reasons\n Graphics : 10 MHz\n", std::nullopt, std::nullopt},
      {"SM and Video are ignored", "Clocks\n SM : 10 MHz\n Video : 20 MHz\n", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = parse_clock_readout(c.text);
    EXPECT_EQ(r.graphics_mhz, c.graphics) << c.name;
    EXPECT_EQ(r.memory_mhz, c.memory) << c.name;
  }
}

TEST(ClockReadout, LockFailureExplanations) {
  auto elevated = bench_tier::explain_lock_failure("nvidia-smi -lgc 180,1500 failed: Insufficient PERMISSIONS for x");
  EXPECT_EQ(elevated.message.rfind("nvidia-smi -lgc 180,1500 failed: Insufficient PERMISSIONS for x\nClock locking is "
                                   "what the mid/low tiers ARE, so the run stops here. This is the elevation case",
                                   0),
            0u);
  EXPECT_NE(elevated.message.find("driver 610.88 on 2026-08-25"), std::string::npos);
  auto other = bench_tier::explain_lock_failure("nvidia-smi -lmc 7001 failed: Not supported");
  EXPECT_NE(other.message.find("The driver did not name a permission problem"), std::string::npos);
  EXPECT_TRUE(other.message.ends_with("Measuring at stock clocks under a tier label is not an option."));
}

TEST(ClockReadout, CpuLists) {
  using V = std::vector<std::uint32_t>;
  EXPECT_EQ(bench_tier::parse_cpu_list("0-3,8,10-11\n"), (V{0, 1, 2, 3, 8, 10, 11}));
  EXPECT_EQ(bench_tier::parse_cpu_list("4"), (V{4}));
  EXPECT_EQ(bench_tier::parse_cpu_list("3-1"), std::nullopt);
  EXPECT_EQ(bench_tier::parse_cpu_list("a"), std::nullopt);
}
