#include "bench/stats.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace bench {

double round2(double x) { return std::round(x * 100.0) / 100.0; }

namespace {

constexpr double bucket_edges[] = {4, 6, 8, 11, 16, 22, 33, 50};

std::vector<std::string> bucket_labels() {
  std::vector<std::string> out;
  out.push_back(fmt::format("< {} ms", bucket_edges[0]));
  for (std::size_t i = 0; i + 1 < std::size(bucket_edges); ++i)
    out.push_back(fmt::format("{}\u2013{} ms", bucket_edges[i], bucket_edges[i + 1]));
  out.push_back(fmt::format("> {} ms", bucket_edges[std::size(bucket_edges) - 1]));
  return out;
}

const char* const definitions[] = {
    "one_percent_low_fps: time-weighted 1% low \u2014 the slowest frames covering 1% of the measured time, "
    "reported as their collective fps (frames / their summed seconds).",
    "one_percent_low_avg_fps: 1e9 / mean(frame time of the slowest 1% of frames).",
    "p1_fps: 1e9 / (99th-percentile frame time); point_one_percent_low_fps: 1e9 / (99.9th-percentile frame time).",
    "stutter_*_pct: frames slower than 2.5x the mean frame time (CapFrameX rule), as share of frames and of time. "
    "Frames >= 1 s are stalls: excluded from all pacing stats, reported via stalls_discarded / stall_total_ms / "
    "max_frame_ms.",
};

// The frame time at quantile q of the sorted kept frames: index floor(q * n), at most n - 1, and
// never below 1 ns.
double percentile(const std::vector<std::uint64_t>& sorted, double q) {
  if (sorted.empty()) return 1.0;
  auto n = sorted.size();
  auto i = static_cast<std::size_t>(std::floor(q * static_cast<double>(n)));
  i = std::min(i, n - 1);
  return static_cast<double>(std::max<std::uint64_t>(sorted[i], 1));
}

}  // namespace

FrameStats frame_stats(const std::vector<std::uint64_t>& frames, const StallFigures& reported) {
  FrameStats s;
  std::vector<std::uint64_t> kept;
  kept.reserve(frames.size());
  double stall_ns = 0;
  std::uint64_t longest = 0;
  for (std::uint64_t f : frames) {
    longest = std::max(longest, f);
    if (f >= stall_nanos) {
      ++s.stalls_discarded;
      stall_ns += static_cast<double>(f);
    } else {
      kept.push_back(f);
    }
  }
  s.stalls_discarded += reported.count;
  s.stall_total_ms = round2(stall_ns / 1e6 + reported.total_ms);
  s.max_frame_ms = round2(std::max(static_cast<double>(longest) / 1e6, reported.max_frame_ms));

  const std::size_t n = kept.size();
  const double nd = static_cast<double>(n);
  s.frames = n;
  std::vector<std::uint64_t> sorted = kept;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (std::uint64_t f : kept) total += static_cast<double>(f);
  double secs = total / 1e9;
  s.measured_secs = round2(secs);
  s.avg_fps = secs > 0 ? round2(nd / secs) : 0;

  double p50 = percentile(sorted, 0.5), p99 = percentile(sorted, 0.99), p999 = percentile(sorted, 0.999);
  s.median_fps = round2(1e9 / p50);
  s.p1_fps = round2(1e9 / p99);
  s.point_one_percent_low_fps = round2(1e9 / p999);
  // With no kept frame the percentile stands at 1 ns for the rates, but no time was measured.
  s.p50_frame_ms = n ? round2(p50 / 1e6) : 0;
  s.p99_frame_ms = n ? round2(p99 / 1e6) : 0;
  s.p999_frame_ms = n ? round2(p999 / 1e6) : 0;

  if (n > 0) {
    // Time-weighted 1 % low: the slowest frames that together cover 1 % of the measured time.
    double target = 0.01 * total, sum = 0;
    std::size_t count = 0;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
      sum += static_cast<double>(*it);
      ++count;
      if (sum >= target) break;
    }
    s.one_percent_low_fps = sum > 0 ? round2(static_cast<double>(count) / (sum / 1e9)) : 0;

    auto k = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(0.01 * nd)));
    k = std::min(k, n);
    double slow = 0;
    for (std::size_t i = n - k; i < n; ++i) slow += static_cast<double>(sorted[i]);
    s.one_percent_low_avg_fps = round2(1e9 / std::max(slow / static_cast<double>(k), 1.0));

    double threshold = 2.5 * (total / nd);
    std::size_t stutters = 0;
    double stutter_ns = 0;
    for (std::uint64_t f : kept)
      if (static_cast<double>(f) > threshold) {
        ++stutters;
        stutter_ns += static_cast<double>(f);
      }
    s.stutter_frame_pct = round2(static_cast<double>(stutters) / nd * 100.0);
    s.stutter_time_pct = total > 0 ? round2(stutter_ns / total * 100.0) : 0;
  }

  if (n >= 120) {
    std::size_t len = n / 6;
    std::vector<double> values;
    for (std::size_t seg = 0; seg < 6; ++seg) {
      double ns = 0;
      for (std::size_t i = seg * len; i < (seg + 1) * len; ++i) ns += static_cast<double>(kept[i]);
      if (ns / 1e9 > 0) values.push_back(static_cast<double>(len) / (ns / 1e9));
    }
    if (values.size() >= 2) {
      double c = static_cast<double>(values.size()), mean = 0, q = 0;
      for (double v : values) mean += v;
      mean /= c;
      for (double v : values) q += (v - mean) * (v - mean);
      s.avg_fps_stderr = round2(std::sqrt(q / (c - 1) / c));
      for (double& v : values) v = round2(v);
    }
    s.segment_avg_fps = std::move(values);
  }

  std::vector<std::string> labels = bucket_labels();
  std::vector<std::uint64_t> counts(labels.size(), 0);
  for (std::uint64_t f : kept) {
    double ms = static_cast<double>(f) / 1e6;
    std::size_t b = 0;
    while (b < std::size(bucket_edges) && ms >= bucket_edges[b]) ++b;
    ++counts[b];
  }
  for (std::size_t b = 0; b < labels.size(); ++b)
    s.histogram.push_back({labels[b], counts[b], round2(static_cast<double>(counts[b]) / std::max(nd, 1.0))});
  for (const char* d : definitions) s.metric_definitions.emplace_back(d);
  return s;
}

}  // namespace bench
