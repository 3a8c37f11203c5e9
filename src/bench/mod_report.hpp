// The in-game mod's benchmark report and frames file as the launcher reads them, and the checks
// that a report belongs to the run that was asked for.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/config.hpp"
#include "bench/stats.hpp"
#include "util/record.hpp"

namespace bench {

// The report and frames file come from a game that runs third-party mods: both are read within
// fixed bounds.
inline constexpr std::uint64_t report_cap_bytes = 16ull << 20;
inline constexpr unsigned report_max_depth = 64;
inline constexpr std::uint64_t frames_cap_bytes = 64ull << 20;
inline constexpr std::uint64_t frames_cap_lines = 4'000'000;

struct Display {
  bool requested = false;
  bool achieved = false;
  std::int64_t attempts = 0;
  std::int64_t widthAtMeasure = 0;
  std::int64_t heightAtMeasure = 0;
  std::int64_t widthAtReport = 0;
  std::int64_t heightAtReport = 0;
  bool fullscreenAtReport = false;
  std::int64_t monitorWidth = 0;
  std::int64_t monitorHeight = 0;
  bool operator==(const Display&) const = default;
};

struct SceneStage {
  std::int64_t blocksCleared = 0, residualNonAir = 0, stagedTick = 0, waitedTicks = 0, chunksInFootprint = 0,
               chunksLoaded = 0;
  bool timedOut = false;
};

struct DistantHorizons {
  bool present = false;
  std::optional<std::string> version;
  std::int64_t samples = 0, sampleErrors = 0, levels = 0, blockRenderDistanceDiameter = 0;
  double lodNodeCountAvg = 0;
  std::int64_t lodNodeCountMin = 0, lodNodeCountMax = 0;
  double lodLeafNodeCountAvg = 0;
  std::int64_t lodLeafNodeCountMin = 0, lodLeafNodeCountMax = 0;
  double visibleBufferAvg = 0;
  std::int64_t visibleBufferMin = 0, visibleBufferMax = 0;
  double culledBufferAvg = 0, shadowVisibleBufferAvg = 0, shadowCulledBufferAvg = 0;
  double missingGenerationPosAvg = 0;
  std::int64_t missingGenerationPosMax = 0, missingGenerationPosLast = 0;
  double queuedGenerationPosAvg = 0;
  std::int64_t queuedGenerationPosMax = 0, queuedGenerationPosLast = 0;
  std::int64_t warmupSamples = 0, warmupMissingGenerationPosFirst = 0;
  std::optional<std::string> unavailableReason;
};

struct ModReport {
  std::uint32_t schema = 0;
  std::string label;
  std::uint64_t frames = 0;
  std::int64_t seed = 0;
  std::optional<std::string> scene;
  std::optional<std::string> world;
  std::optional<bool> shadersActive;
  std::optional<std::uint32_t> renderDistance;
  std::uint32_t warmupSecs = 0;
  std::uint32_t measureSecs = 0;
  std::optional<std::string> aborted;
  std::optional<Display> display;
  std::optional<SceneStage> sceneStage;
  std::optional<DistantHorizons> distantHorizons;
  // The stalls the mod counted and left out of the frames file.
  std::uint64_t stallCount = 0;
  double stallTotalMs = 0;
  double maxFrameMs = 0;
};

constexpr auto record_table(const Display*) {
  using util::record::field;
  using D = Display;
  return util::record::table<D>(
      "Display", field("requested", &D::requested), field("achieved", &D::achieved), field("attempts", &D::attempts),
      field("widthAtMeasure", &D::widthAtMeasure), field("heightAtMeasure", &D::heightAtMeasure),
      field("widthAtReport", &D::widthAtReport), field("heightAtReport", &D::heightAtReport),
      field("fullscreenAtReport", &D::fullscreenAtReport), field("monitorWidth", &D::monitorWidth),
      field("monitorHeight", &D::monitorHeight));
}

// The frame times of a frames file: one positive whole number of nanoseconds per line (an
// optional '+'), every other line skipped. Missing, unreadable, not UTF-8 or over the caps: empty.
std::vector<std::uint64_t> read_frame_times(const std::filesystem::path& frames_file);

// The report parsed strictly (kind json on any fault), without the run checks.
lib::Result<ModReport> parse_mod_report(std::string_view text);

struct ReadReport {
  ModReport report;
  std::vector<std::uint64_t> frames;
};

// Reads and checks one side's report and frames file, in this order: readable, parses, label,
// aborted, scene, world, shaders, display, frames. The first failing step is the error.
lib::Result<ReadReport> read_bench_report(const std::filesystem::path& report_file,
                                          const std::filesystem::path& frames_file, const std::string& side,
                                          const BenchConfig& config);

// The stem of a side's files, "ostrel-bench-ab-a" for side A.
std::string report_stem(const std::string& side);

// The stall figures the report carries, for the statistics.
StallFigures reported_stalls(const ModReport& r);

}  // namespace bench
