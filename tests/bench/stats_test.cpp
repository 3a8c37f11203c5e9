/*
 * Checks the statistics drawn from a list of frame times. frame_stats first sets stalls aside,
 * then derives averages, percentiles, lows, stutter, a histogram and per-segment averages from the
 * remaining frames, rounding the results to two places. The tests feed it small lists whose
 * results can be worked out by hand, then probe the boundaries: one second for a stall, 120 frames
 * for segments and the edges of the buckets.
 */
#include <gtest/gtest.h>

#include "bench/stats.hpp"

using bench::frame_stats;

namespace {
// Frame times are whole nanoseconds, so one millisecond is a million of them.
constexpr std::uint64_t ms = 1'000'000;

// Takes the list by value and returns it with n more entries, so calls can be chained to build a
// run in order.
std::vector<std::uint64_t> repeat(std::uint64_t value, std::size_t n, std::vector<std::uint64_t> to = {}) {
  to.insert(to.end(), n, value);
  return to;
}

// An unknown label marks the test as failed but lets it go on with 0.
std::uint64_t bucket(const bench::FrameStats& s, const std::string& label) {
  for (const auto& b : s.histogram)
    if (b.label == label) return b.frames;
  ADD_FAILURE() << "no bucket " << label;
  return 0;
}
}  // namespace

// The run lasts 9900 + 100 + 250 = 10250 ms, and 1000 frames over 10.25 s give 97.56 fps.
TEST(FrameStats, WorkedExampleOfAThousandFrames) {
  auto f = repeat(10 * ms, 990);
  f = repeat(20 * ms, 5, f);
  f = repeat(50 * ms, 5, f);
  auto s = frame_stats(f);
  EXPECT_EQ(s.frames, 1000u);
  EXPECT_EQ(s.stalls_discarded, 0u);
  EXPECT_DOUBLE_EQ(s.max_frame_ms, 50);
  EXPECT_DOUBLE_EQ(s.measured_secs, 10.25);
  EXPECT_DOUBLE_EQ(s.avg_fps, 97.56);
  EXPECT_DOUBLE_EQ(s.median_fps, 100);
  // One percent of the time is 102.5 ms. Counted from the slowest frame, that is reached within
  // the 50 ms frames, hence 20 fps. p1_fps goes by frame count instead and lands on a 20 ms frame.
  EXPECT_DOUBLE_EQ(s.one_percent_low_fps, 20);
  // The ten slowest frames take 350 ms together, and 10 / 0.35 is 28.57.
  EXPECT_DOUBLE_EQ(s.one_percent_low_avg_fps, 28.57);
  EXPECT_DOUBLE_EQ(s.p1_fps, 50);
  EXPECT_DOUBLE_EQ(s.point_one_percent_low_fps, 20);
  EXPECT_DOUBLE_EQ(s.p50_frame_ms, 10);
  EXPECT_DOUBLE_EQ(s.p99_frame_ms, 20);
  EXPECT_DOUBLE_EQ(s.p999_frame_ms, 50);
  // The mean is 10.25 ms, so a stutter is a frame above 25.6 ms: the five of 50 ms. They are 0.5 %
  // of the frames but 250 of 10250 ms, or 2.44 % of the time.
  EXPECT_DOUBLE_EQ(s.stutter_frame_pct, 0.5);
  EXPECT_DOUBLE_EQ(s.stutter_time_pct, 2.44);
  // Six segments of 166 frames leave the last four out. The sixth holds 160 frames of 10 ms, five
  // of 20 and one of 50: 166 / 1.75 s is 94.86.
  EXPECT_EQ(s.segment_avg_fps, (std::vector<double>{100, 100, 100, 100, 100, 94.86}));
  // The standard deviation of the six values is 2.10; divided by the square root of 6 it gives
  // 0.86.
  EXPECT_DOUBLE_EQ(s.avg_fps_stderr, 0.86);
  ASSERT_EQ(s.histogram.size(), 9u);
  EXPECT_EQ(s.histogram[0].label, "< 4 ms");
  EXPECT_EQ(s.histogram[3].label, "8\u201311 ms");
  EXPECT_EQ(s.histogram[8].label, "> 50 ms");
  EXPECT_DOUBLE_EQ(s.histogram[3].share, 0.99);
  // Shares count frames, not time. 5 of 1000 is 0.005, which rounds up to 0.01.
  EXPECT_DOUBLE_EQ(s.histogram[5].share, 0.01);
  EXPECT_DOUBLE_EQ(s.histogram[8].share, 0.01);
  EXPECT_EQ(s.metric_definitions.size(), 4u);
}

TEST(FrameStats, OneFrame) {
  auto s = frame_stats({16 * ms});
  for (double fps : {s.avg_fps, s.median_fps, s.one_percent_low_fps, s.one_percent_low_avg_fps, s.p1_fps,
                     s.point_one_percent_low_fps})
    EXPECT_DOUBLE_EQ(fps, 62.5);
  EXPECT_DOUBLE_EQ(s.p999_frame_ms, 16);
  // 0.016 s is shown as 0.02, while the 62.5 fps above come from the unrounded time.
  EXPECT_DOUBLE_EQ(s.measured_secs, 0.02);
  EXPECT_TRUE(s.segment_avg_fps.empty());
  EXPECT_EQ(bucket(s, "16\u201322 ms"), 1u);
  EXPECT_DOUBLE_EQ(s.histogram[5].share, 1);
}

// Stalls: one boundary, at one second and above, the same line the in-game mod draws. The mod
// leaves its stalls out of the frames file and reports them; both sources are counted.
TEST(FrameStats, StallsAreOneSecondAndLongerFromTheListAndTheReport) {
  auto s = frame_stats({1'500 * ms, 2'000 * ms});
  EXPECT_EQ(s.frames, 0u);
  EXPECT_EQ(s.stalls_discarded, 2u);
  EXPECT_DOUBLE_EQ(s.stall_total_ms, 3500);
  EXPECT_DOUBLE_EQ(s.max_frame_ms, 2000);
  EXPECT_DOUBLE_EQ(s.avg_fps, 0);
  // With no frames left, the median works out as for a frame of one nanosecond, whereas the
  // average is a plain 0.
  EXPECT_DOUBLE_EQ(s.median_fps, 1e9);
  EXPECT_DOUBLE_EQ(s.p50_frame_ms, 0);
  EXPECT_EQ(s.histogram.size(), 9u);

  auto exact = frame_stats({999'999'999, 1'000'000'000});
  EXPECT_EQ(exact.frames, 1u);
  EXPECT_EQ(exact.stalls_discarded, 1u);

  // The report gives the count, the total and the longest stall in milliseconds. They raise the
  // maximum but leave the measured time and the average alone.
  auto merged = frame_stats(repeat(10 * ms, 1000), {2, 3500.5, 2000});
  EXPECT_EQ(merged.stalls_discarded, 2u);
  EXPECT_DOUBLE_EQ(merged.stall_total_ms, 3500.5);
  EXPECT_DOUBLE_EQ(merged.max_frame_ms, 2000);
  EXPECT_DOUBLE_EQ(merged.measured_secs, 10);
  EXPECT_DOUBLE_EQ(merged.avg_fps, 100);
  EXPECT_EQ(merged.segment_avg_fps, std::vector<double>(6, 100));
  EXPECT_DOUBLE_EQ(merged.avg_fps_stderr, 0);
}

TEST(FrameStats, SegmentsOnlyFromAHundredAndTwentyFrames) {
  struct Case {
    std::size_t frames, segments;
  } cases[] = {{119, 0}, {120, 6}, {125, 6}};
  for (auto c : cases) EXPECT_EQ(frame_stats(repeat(10 * ms, c.frames)).segment_avg_fps.size(), c.segments) << c.frames;
  // 125 frames: the last five belong to no segment, so a slow tail changes nothing.
  auto tail = repeat(10 * ms, 120);
  tail = repeat(40 * ms, 5, tail);
  EXPECT_EQ(frame_stats(tail).segment_avg_fps, std::vector<double>(6, 100));
}

TEST(FrameStats, PercentileIndexStutterAndBucketEdges) {
  // n = 4: the median is the third smallest frame.
  EXPECT_DOUBLE_EQ(frame_stats({1 * ms, 2 * ms, 4 * ms, 5 * ms}).p50_frame_ms, 4);
  // n = 10: both high percentiles are the largest frame.
  auto ten = repeat(5 * ms, 9, {});
  ten.push_back(9 * ms);
  EXPECT_DOUBLE_EQ(frame_stats(ten).p99_frame_ms, 9);
  // Exactly 2.5 times the mean is no stutter.
  EXPECT_DOUBLE_EQ(frame_stats({5 * ms, 5 * ms, 5 * ms, 5 * ms, 20 * ms}).stutter_frame_pct, 0);
  // A bucket includes its lower edge: exactly 4 ms falls in the second one, and exactly 50 ms in
  // the last despite its label.
  auto edges = frame_stats({4 * ms, 50 * ms, 3'999'999});
  EXPECT_EQ(bucket(edges, "4\u20136 ms"), 1u);
  EXPECT_EQ(bucket(edges, "> 50 ms"), 1u);
  EXPECT_EQ(bucket(edges, "< 4 ms"), 1u);
}

TEST(FrameStats, RoundingIsHalfAwayFromZero) {
  // 0.125 is exact in binary, so these are true halves and show the direction of rounding on both
  // sides of zero.
  struct Case {
    double in, out;
  } cases[] = {{0.125, 0.13}, {-0.125, -0.13}, {97.5609756, 97.56}, {0, 0}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(bench::round2(c.in), c.out) << c.in;
}
