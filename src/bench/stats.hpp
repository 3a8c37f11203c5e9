// The frame statistics of one measured run, from its frame times in nanoseconds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "util/record.hpp"

namespace bench {

// A frame of at least this many nanoseconds is a stall: a pause, not a rendered frame. The
// in-game mod draws the same line and leaves stalls out of its frames file, reporting them in
// its own figures instead.
inline constexpr std::uint64_t stall_nanos = 1'000'000'000;

struct Bucket {
  std::string label;
  std::uint64_t frames = 0;
  double share = 0;
  bool operator==(const Bucket&) const = default;
};

struct FrameStats {
  std::uint64_t frames = 0;
  std::uint64_t stalls_discarded = 0;
  double stall_total_ms = 0;
  double max_frame_ms = 0;
  double measured_secs = 0;
  double avg_fps = 0;
  double median_fps = 0;
  double one_percent_low_fps = 0;
  double one_percent_low_avg_fps = 0;
  double p1_fps = 0;
  double point_one_percent_low_fps = 0;
  double p50_frame_ms = 0;
  double p99_frame_ms = 0;
  double p999_frame_ms = 0;
  double stutter_frame_pct = 0;
  double stutter_time_pct = 0;
  std::vector<double> segment_avg_fps;
  double avg_fps_stderr = 0;
  std::vector<Bucket> histogram;
  std::vector<std::string> metric_definitions;
  bool operator==(const FrameStats&) const = default;
};

constexpr auto record_table(const Bucket*) {
  using util::record::field;
  using util::record::required;
  return util::record::table<Bucket>("Bucket", field("label", &Bucket::label, required),
                                     field("frames", &Bucket::frames, required),
                                     field("share", &Bucket::share, required));
}

constexpr auto record_table(const FrameStats*) {
  using util::record::field;
  using util::record::required;
  using S = FrameStats;
  return util::record::table<S>(
      "FrameStats", field("frames", &S::frames, required), field("stalls_discarded", &S::stalls_discarded, required),
      field("stall_total_ms", &S::stall_total_ms), field("max_frame_ms", &S::max_frame_ms),
      field("measured_secs", &S::measured_secs, required), field("avg_fps", &S::avg_fps, required),
      field("median_fps", &S::median_fps, required), field("one_percent_low_fps", &S::one_percent_low_fps, required),
      field("one_percent_low_avg_fps", &S::one_percent_low_avg_fps), field("p1_fps", &S::p1_fps),
      field("point_one_percent_low_fps", &S::point_one_percent_low_fps, required),
      field("p50_frame_ms", &S::p50_frame_ms, required), field("p99_frame_ms", &S::p99_frame_ms, required),
      field("p999_frame_ms", &S::p999_frame_ms, required), field("stutter_frame_pct", &S::stutter_frame_pct),
      field("stutter_time_pct", &S::stutter_time_pct), field("segment_avg_fps", &S::segment_avg_fps, required),
      field("avg_fps_stderr", &S::avg_fps_stderr, required), field("histogram", &S::histogram, required),
      field("metric_definitions", &S::metric_definitions));
}

// Stalls counted elsewhere (the in-game report), merged into the figures of the list's own.
struct StallFigures {
  std::uint64_t count = 0;
  double total_ms = 0;
  double max_frame_ms = 0;
};

// Rounds to two decimals, halves away from zero.
double round2(double x);

// The statistics of the frame times in measured order (at least one is expected).
FrameStats frame_stats(const std::vector<std::uint64_t>& frames, const StallFigures& reported = {});

}  // namespace bench
