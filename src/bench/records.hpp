// The result of one A/B benchmark: its two measured runs, their comparison with the verdict, the
// hardware tier and the caveats. The reply of a benchmark and an entry of its history.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/config.hpp"
#include "bench/mod_report.hpp"
#include "bench/stats.hpp"
#include "bench_tier/report.hpp"
#include "util/record.hpp"

namespace bench {

// The comparison's outcome; too_close names neither side as faster.
enum class BenchVerdict : std::uint8_t { b_faster, a_faster, too_close };

lib::Status read_verdict(const util::json::Value& v, BenchVerdict& out);
util::json::Json write_verdict(const BenchVerdict& v);
std::string_view verdict_name(BenchVerdict v);

// One side as it was measured: the configuration asked for, the settings actually applied, and the
// figures worked out from its frames. The two optional fields stay empty when the game's report
// doesn't give them.
struct BenchRun {
  BenchConfig config;
  std::vector<std::string> applied;
  FrameStats stats;
  std::optional<std::uint32_t> render_distance;
  std::uint32_t warmup_secs = 0;
  std::uint32_t measure_secs = 0;
  std::optional<Display> display;
  bool operator==(const BenchRun&) const = default;
};

// Filled by compute_delta from both sides' stats and labels.
struct BenchDelta {
  double avg_fps_delta = 0;
  double avg_fps_percent = 0;
  double median_fps_delta = 0;
  double one_percent_low_delta = 0;
  double one_percent_low_percent = 0;
  double point_one_percent_low_delta = 0;
  double avg_fps_uncertainty = 0;
  // Starts as a tie, so a delta that was not computed claims no winner.
  BenchVerdict verdict = BenchVerdict::too_close;
  std::string summary;
  bool operator==(const BenchDelta&) const = default;
};

// The id is the Unix time in milliseconds at which the report was put together. measure_secs here
// is the clamped length asked for, while a and b each hold the length their own run reported, so
// the values may differ.
struct BenchReport {
  std::uint64_t id = 0;
  std::string drop_id;
  std::string renderer;
  std::uint32_t measure_secs = 0;
  bench_tier::TierReport tier;
  BenchRun a;
  BenchRun b;
  BenchDelta delta;
  std::vector<std::string> caveats;
  bool operator==(const BenchReport&) const = default;
};

// The unnamed pointer only selects the overload for its type and is not read. The two optional
// members are the ones without the required mark.
constexpr auto record_table(const BenchRun*) {
  using util::record::field;
  using util::record::required;
  using R = BenchRun;
  return util::record::table<R>("BenchRun", field("config", &R::config, required),
                                field("applied", &R::applied, required), field("stats", &R::stats, required),
                                field("render_distance", &R::render_distance),
                                field("warmup_secs", &R::warmup_secs, required),
                                field("measure_secs", &R::measure_secs, required), field("display", &R::display));
}

// The verdict brings its own reader and writer, because it is stored as a name and not as the
// enum's number.
constexpr auto record_table(const BenchDelta*) {
  using util::record::field;
  using util::record::required;
  using D = BenchDelta;
  return util::record::table<D>(
      "BenchDelta", field("avg_fps_delta", &D::avg_fps_delta, required),
      field("avg_fps_percent", &D::avg_fps_percent, required), field("median_fps_delta", &D::median_fps_delta, required),
      field("one_percent_low_delta", &D::one_percent_low_delta, required),
      field("one_percent_low_percent", &D::one_percent_low_percent, required),
      field("point_one_percent_low_delta", &D::point_one_percent_low_delta, required),
      field("avg_fps_uncertainty", &D::avg_fps_uncertainty, required),
      field<read_verdict, write_verdict>("verdict", &D::verdict, required), field("summary", &D::summary, required));
}

// The tier is the only field here without the required mark. The nested runs and delta have record
// tables of their own above.
constexpr auto record_table(const BenchReport*) {
  using util::record::field;
  using util::record::required;
  using R = BenchReport;
  return util::record::table<R>("BenchReport", field("id", &R::id, required), field("drop_id", &R::drop_id, required),
                                field("renderer", &R::renderer, required),
                                field("measure_secs", &R::measure_secs, required), field("tier", &R::tier),
                                field("a", &R::a, required), field("b", &R::b, required),
                                field("delta", &R::delta, required), field("caveats", &R::caveats, required));
}

util::json::Json report_json(const BenchReport& r);
lib::Result<BenchReport> read_report(const util::json::Value& v);

}  // namespace bench
