/*
 * Checks the text parsers and the finding builders used by the live probes, without starting a
 * tool. Heap reports and GPU sample lines are parsed into HeapInfo and GpuSample values, and other
 * tests turn such values into findings. A parser that cannot read its input returns nothing rather
 * than a partial or wrapped number. Most tests are tables whose rows carry on after a failure, so
 * one run shows each wrong row.
 */
#include <gtest/gtest.h>

#include "fps_doctor/live.hpp"

using namespace fps_doctor;

// A unit letter is required, in either case, and the result rounds down to whole MiB: 4194303K is
// just under 4096 and gives 4095, and 1048575b gives 0. Overflow gives nothing at both steps:
// 18446744073709551616 does not fit 64 bits, while 18446744073709551615 fits but overflows when G
// multiplies it by 1024.
TEST(LiveProbeParsers, ParseMibUnits) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> want;
  } cases[] = {
      {"4194304K", 4096},
      {"4194303K", 4095},
      {"8192M", 8192},
      {"8m", 8},
      {"2G", 2048},
      {"3g", 3072},
      {"1048576B", 1},
      {"1048575b", 0},
      {"  512M  ", 512},
      {"512", std::nullopt},
      {"512T", std::nullopt},
      {"M", std::nullopt},
      {"", std::nullopt},
      {"18446744073709551616M", std::nullopt},
      {"18446744073709551615G", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_mib(c.text), c.want) << c.text;
}

// Reads digits up to the first other character. One past the 32-bit maximum gives nothing instead
// of wrapping to 0.
TEST(LiveProbeParsers, ParseLeadingU32) {
  EXPECT_EQ(parse_leading_u32("35 %"), 35u);
  EXPECT_EQ(parse_leading_u32("4294967295x"), 4294967295u);
  EXPECT_EQ(parse_leading_u32("4294967296"), std::nullopt);
  EXPECT_EQ(parse_leading_u32("utilization.gpu [%]"), std::nullopt);
  EXPECT_EQ(parse_leading_u32(""), std::nullopt);
}

// The three figures are used, committed and maximum, in MiB. For G1 the reserved size is the
// maximum: 123904K, 266240K and 4194304K divided by 1024 give 121, 260 and 4096.
TEST(LiveProbeParsers, HeapInfoLayouts) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<HeapInfo> want;
  } cases[] = {
      {"zgc", " ZHeap           used 6144M, capacity 8192M, max capacity 8192M\n Metaspace used 1K\n",
       HeapInfo{6144, 8192, 8192}},
      {"g1 in K",
       "1234:\n garbage-first heap   total reserved 4194304K, committed 266240K, used 123904K [0x0000000700000000, "
       "0x0000000800000000)\n  region size 2048K, 1 young (2048K), 0 survivors (0K)\n",
       HeapInfo{121, 260, 4096}},
      {"older g1 has no reserved figure", " garbage-first heap   total 266240K, used 123904K [0x0, 0x1)\n",
       std::nullopt},
      {"size without unit", " ZHeap used 6144, capacity 8192M, max capacity 8192M\n", std::nullopt},
      {"only the first heap line counts",
       " ZHeap used 1M, capacity 2M\n ZHeap used 6144M, capacity 8192M, max capacity 8192M\n", std::nullopt},
      {"a later unreadable piece leaves the figure unread",
       " ZHeap used 1M, capacity 2M, max capacity 4M, used x\n", std::nullopt},
      {"no heap line", "Metaspace used 1K\n", std::nullopt},
      {"crlf", " ZHeap used 1G, capacity 2G, max capacity 4G\r\n", HeapInfo{1024, 2048, 4096}},
  };
  // All three figures must be readable on the first heap line. If one is missing there, a complete
  // second line does not make up for it.
  for (const auto& c : cases) EXPECT_EQ(parse_heap_info(c.text), c.want) << c.name;
}

TEST(LiveProbeParsers, CollectorFromFlags) {
  EXPECT_EQ(collector_name("-XX:CICompilerCount=4 -XX:+UseG1GC"), "G1");
  // ZGC is the answer although the G1 flag comes first in the text.
  EXPECT_EQ(collector_name("-XX:+UseG1GC\n-XX:+UseZGC"), "ZGC");
  // Other collectors get a phrase that still reads well inside a sentence. A flag must match as a
  // whole, so the trailing x below is not G1.
  EXPECT_EQ(collector_name("-XX:+UseParallelGC"), "the garbage collector");
  EXPECT_EQ(collector_name("-XX:+UseG1GCx"), "the garbage collector");
}

TEST(LiveProbeParsers, GpuSampleLines) {
  const char* header = "utilization.gpu [%], temperature.gpu, power.draw [W], clocks_throttle_reasons.active\n";
  auto sample = parse_gpu_sample(std::string(header) + "35 %, 62, 120.45 W, 0x0000000000000000\n");
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->utilization_gpu, 35u);
  EXPECT_EQ(sample->temperature_gpu, 62u);
  EXPECT_FLOAT_EQ(sample->power_draw, 120.45f);
  EXPECT_EQ(sample->throttle_reasons, 0u);
  // Only the first card's line is read, and a bad first line is not passed over.
  EXPECT_EQ(parse_gpu_sample(std::string(header) + "35 %, 62, [N/A], 0x0\n40 %, 60, 100 W, 0x0\n"), std::nullopt);
  // Works without a header line too. The value 0x24 shows that the first card was taken, not the
  // second with 0x0.
  auto two = parse_gpu_sample("40 %, 60, 100 W, 0x24\n99 %, 80, 300 W, 0x0\n");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->throttle_reasons, 0x24u);
  EXPECT_EQ(parse_gpu_sample("35 %, 62, 120 W\n"), std::nullopt);
  EXPECT_EQ(parse_gpu_sample("35 %, 62, 120 W, zz\n"), std::nullopt);
}

// Sample fields are throttle bits, load, temperature and power. Load of 25 % is still normal and
// 24 % counts as idle. Watts round half to even: 80.5 gives 80 and 81.5 gives 82. Bits 0x1 and
// 0x100 do not count as throttling, and 0x24 is 0x4 plus 0x20, so it names two limits. An empty
// body_part matches any body.
TEST(LiveProbeParsers, GpuFindings) {
  struct Case {
    GpuSample s;
    const char* id;
    const char* body_part;
  } cases[] = {
      {{0x0, 35, 62, 120.45f}, "gpu-live", "GPU right now: 35 % load, 62 °C, 120 W, no throttling reported."},
      {{0x0, 25, 50, 80.5f}, "gpu-live", "25 % load, 50 °C, 80 W,"},
      {{0x0, 24, 50, 81.5f}, "gpu-idle-while-playing", "24 % load, 50 °C, 82 W. With the game"},
      {{0x1, 90, 70, 200}, "gpu-live", ""},
      {{0x100, 90, 70, 200}, "gpu-live", ""},
      {{0x4, 90, 70, 200}, "gpu-throttling", "active limit: power limit. A throttled"},
      {{0x24, 99, 70, 200}, "gpu-throttling", "active limit: power limit, thermal limit."},
      {{0x1000, 50, 70, 200}, "gpu-throttling", ""},
  };
  for (const auto& c : cases) {
    Finding f = live_gpu_findings(c.s);
    EXPECT_EQ(f.id, c.id) << c.body_part;
    EXPECT_NE(f.body.find(c.body_part), std::string::npos) << f.body;
  }
  EXPECT_EQ(live_gpu_findings({0x4, 90, 70, 200}).severity, Severity::issue);
  EXPECT_FALSE(live_gpu_findings({0, 90, 70, 200}).fix);
}

// The share is rounded to whole percent: 7000 of 8192 is 85.4 and shows 85. A maximum of 0 must
// give 0 % instead of dividing by zero.
TEST(LiveProbeParsers, HeapFinding) {
  struct Case {
    HeapInfo h;
    const char* id;
    const char* body_start;
  } cases[] = {
      {{7000, 8192, 8192}, "heap-pressure", "7000 MiB of the 8192 MiB heap are in use (85 %), managed by ZGC."},
      {{6144, 8192, 8192}, "heap", "6144 MiB of the 8192 MiB heap are in use (75 %), 8192 MiB currently committed"},
      {{169, 200, 200}, "heap-pressure", "169 MiB of the 200 MiB heap are in use (85 %)"},  // 84.5 rounds up
      {{5, 5, 0}, "heap", "5 MiB of the 0 MiB heap are in use (0 %)"},
  };
  for (const auto& c : cases) {
    Finding f = heap_finding(c.h, "ZGC");
    EXPECT_EQ(f.id, c.id);
    EXPECT_EQ(f.body.rfind(c.body_start, 0), 0u) << f.body;
  }
}
