/*
 * Loads what the in-game mod wrote for one side and accepts it only if it matches the run that was
 * asked for. The report is read under a size cap, parsed through the field tables and compared
 * with the side's configuration step by step; the frame times are loaded last, once those checks
 * have passed. A malformed report is an error, whereas a malformed line in the frames file is
 * merely skipped. A caller gets report and frames together or one error naming the side.
 */
#include "bench/mod_report.hpp"

#include <fmt/format.h>

#include "util/text.hpp"

namespace bench {

// Tables of the records only this reader sees (found by argument-dependent lookup, so in bench).
constexpr auto record_table(const SceneStage*) {
  using util::record::field;
  using S = SceneStage;
  return util::record::table<S>("SceneStage", field("blocksCleared", &S::blocksCleared),
                                field("residualNonAir", &S::residualNonAir), field("stagedTick", &S::stagedTick),
                                field("waitedTicks", &S::waitedTicks),
                                field("chunksInFootprint", &S::chunksInFootprint),
                                field("chunksLoaded", &S::chunksLoaded), field("timedOut", &S::timedOut));
}

constexpr auto record_table(const DistantHorizons*) {
  using util::record::field;
  using H = DistantHorizons;
  return util::record::table<H>(
      "DistantHorizons", field("present", &H::present), field("version", &H::version),
      field("samples", &H::samples), field("sampleErrors", &H::sampleErrors), field("levels", &H::levels),
      field("blockRenderDistanceDiameter", &H::blockRenderDistanceDiameter),
      field("lodNodeCountAvg", &H::lodNodeCountAvg), field("lodNodeCountMin", &H::lodNodeCountMin),
      field("lodNodeCountMax", &H::lodNodeCountMax), field("lodLeafNodeCountAvg", &H::lodLeafNodeCountAvg),
      field("lodLeafNodeCountMin", &H::lodLeafNodeCountMin), field("lodLeafNodeCountMax", &H::lodLeafNodeCountMax),
      field("visibleBufferAvg", &H::visibleBufferAvg), field("visibleBufferMin", &H::visibleBufferMin),
      field("visibleBufferMax", &H::visibleBufferMax), field("culledBufferAvg", &H::culledBufferAvg),
      field("shadowVisibleBufferAvg", &H::shadowVisibleBufferAvg),
      field("shadowCulledBufferAvg", &H::shadowCulledBufferAvg),
      field("missingGenerationPosAvg", &H::missingGenerationPosAvg),
      field("missingGenerationPosMax", &H::missingGenerationPosMax),
      field("missingGenerationPosLast", &H::missingGenerationPosLast),
      field("queuedGenerationPosAvg", &H::queuedGenerationPosAvg),
      field("queuedGenerationPosMax", &H::queuedGenerationPosMax),
      field("queuedGenerationPosLast", &H::queuedGenerationPosLast), field("warmupSamples", &H::warmupSamples),
      field("warmupMissingGenerationPosFirst", &H::warmupMissingGenerationPosFirst),
      field("unavailableReason", &H::unavailableReason));
}

// The quoted names are the keys the mod writes, so a member may be renamed but its string has to
// stay. The display, sceneStage and distantHorizons members are records with tables of their own.
constexpr auto record_table(const ModReport*) {
  using util::record::field;
  using R = ModReport;
  return util::record::table<R>(
      "ModReport", field("schema", &R::schema), field("label", &R::label), field("frames", &R::frames),
      field("seed", &R::seed), field("scene", &R::scene), field("world", &R::world),
      field("shadersActive", &R::shadersActive), field("renderDistance", &R::renderDistance),
      field("warmupSecs", &R::warmupSecs), field("measureSecs", &R::measureSecs), field("aborted", &R::aborted),
      field("display", &R::display), field("sceneStage", &R::sceneStage),
      field("distantHorizons", &R::distantHorizons), field("stallCount", &R::stallCount),
      field("stallTotalMs", &R::stallTotalMs), field("maxFrameMs", &R::maxFrameMs));
}

namespace {

lib::CommandError state(std::string sentence) { return lib::CommandError::state(std::move(sentence)); }

// A decimal frame time: optional '+', digits only, fitting 64 bits, above zero.
std::optional<std::uint64_t> frame_value(std::string_view line) {
  // Only one sign is removed, so "++5" fails at the digit check, and a lone "+" is caught by the
  // test for an empty line.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying that v * 10 + d still fits, as unsigned arithmetic would wrap
    // silently. At v = 1844674407370955161 the digit 5 is accepted and gives exactly the 64-bit
    // maximum; the digit 6 lowers the limit by one and is refused.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  // A frame can't take no time, and a zero would distort any rate worked out from it.
  if (v == 0) return std::nullopt;
  return v;
}

}  // namespace

// The side is lower-cased only for the file name; the label inside the report is compared with the
// side as given.
std::string report_stem(const std::string& side) { return "ostrel-bench-ab-" + util::ascii_lower(side); }

// The values are passed by position, so their order must follow that of StallFigures.
StallFigures reported_stalls(const ModReport& r) { return {r.stallCount, r.stallTotalMs, r.maxFrameMs}; }

// Walks the text through a shrinking view, so no line is copied. A last line without a newline
// still counts, and a closing newline adds no empty line after it.
std::vector<std::uint64_t> read_frame_times(const std::filesystem::path& frames_file) {
  std::vector<std::uint64_t> out;
  auto text = util::read_regular_file(frames_file, frames_cap_bytes);
  if (!text || !util::valid_utf8(*text)) return out;
  std::string_view rest(*text);
  std::uint64_t lines = 0;
  while (!rest.empty()) {
    // Skipped lines count towards the cap too. Going over it returns nothing rather than the
    // frames so far, because a cut-off list would look like a complete, shorter run.
    if (++lines > frames_cap_lines) return {};
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (auto v = frame_value(util::trim_unicode_space(line))) out.push_back(*v);
  }
  return out;
}

lib::Result<ModReport> parse_mod_report(std::string_view text) {
  // The parser underneath skips a byte-order mark; the report format has none.
  if (text.starts_with("\xEF\xBB\xBF")) return lib::fail(lib::CommandError::json("expected value at line 1 column 1"));
  // The depth limit bounds the nesting of a file that the launcher didn't write itself.
  OSTREL_TRY(util::json::Document doc,
             util::json::Document::parse(text, util::json::ParseOptions{.max_depth = report_max_depth}));
  ModReport r;
  OSTREL_CHECK(util::record::read_value(doc.root(), r));
  return r;
}

// The order of the checks decides which message the player sees. The label comes before the
// contents, so a leftover report is named as such instead of being blamed for a wrong scene or
// world.
lib::Result<ReadReport> read_bench_report(const std::filesystem::path& report_file,
                                          const std::filesystem::path& frames_file, const std::string& side,
                                          const BenchConfig& config) {
  // A missing file, one that can't be read and one that isn't UTF-8 all end in the same message.
  auto text = util::read_regular_file(report_file, report_cap_bytes);
  if (!text || !util::valid_utf8(*text))
    return lib::fail(state(fmt::format("Run {} finished without writing a report \u2014 the benchmark mode did not arm.", side)));
  OSTREL_TRY(ModReport r, parse_mod_report(*text));
  // The comparison is exact, including case: side "A" doesn't accept a report labelled "a".
  if (r.label != side)
    return lib::fail(state(fmt::format(
        "Run {} read a report belonging to '{}' \u2014 refusing to compare stale numbers.", side, r.label)));
  // The mod's own reason is placed in the middle of the sentence, so it is expected to bring its
  // closing punctuation.
  if (r.aborted)
    return lib::fail(state(fmt::format("Run {} refused to measure: {} Your settings were restored.", side, *r.aborted)));
  // Absent counts as "default" on both sides, so a configuration without a scene accepts a report
  // that names none.
  std::string want_scene = config.scene.value_or("default"), got_scene = r.scene.value_or("default");
  if (want_scene != got_scene)
    return lib::fail(state(fmt::format(
        "Run {} asked for the {} scene but the game staged '{}' \u2014 this version's mod is older than the launcher.",
        side, want_scene, got_scene)));
  // A report without a world is taken as the plain one. It passes for an ordinary run and is
  // refused for a gauntlet run, which expects "ostrel-gauntlet".
  std::string want_world = bench_world_name(config), got_world = r.world.value_or("ostrel-bench");
  if (want_world != got_world)
    return lib::fail(state(fmt::format(
        "Run {} asked for the '{}' world but the game opened '{}' \u2014 this version's mod is older than the launcher.",
        side, want_world, got_world)));
  // An empty optional equals neither true nor false. The check therefore fires only when shaders
  // were explicitly requested and the report explicitly says they were off; a report silent on the
  // matter passes.
  if (config.shaders == true && r.shadersActive == false)
    return lib::fail(state(fmt::format(
        "Run {} asked for shaders, but no shader pack was actually in use \u2014 the pack failed to load or none is "
        "installed. Refusing to report a plain run as a shader number.",
        side)));
  // Unset and false both mean that fullscreen wasn't asked for, and then a missing display block
  // is acceptable.
  bool fullscreen = config.fullscreen == true;
  if (!r.display) {
    if (fullscreen)
      return lib::fail(state(fmt::format(
          "Run {} asked for fullscreen but the game reported no display block \u2014 this version's mod is older than "
          "the launcher, and without that block a windowed run cannot be told from a native-resolution one.",
          side)));
  } else {
    const Display& d = *r.display;
    if (fullscreen && !d.achieved) {
      // The size named in the message follows the same rule as the window check: the start pair if
      // both numbers are positive, otherwise the end pair.
      bool at_measure = d.widthAtMeasure > 0 && d.heightAtMeasure > 0;
      return lib::fail(state(fmt::format(
          "Run {} asked for fullscreen and never got it: the frames were drawn at {}x{} (fullscreen={}) after {} "
          "attempt(s), on a {}x{} display. Refusing to report a windowed run as a native-resolution number.",
          side, at_measure ? d.widthAtMeasure : d.widthAtReport, at_measure ? d.heightAtMeasure : d.heightAtReport,
          d.fullscreenAtReport ? "true" : "false", d.attempts, d.monitorWidth, d.monitorHeight)));
    }
    // A start width of zero means no size was taken then, so there is nothing to compare.
    // Otherwise a change in either dimension is enough: 1920x1080 turning into 1920x1009 is
    // refused, whether or not fullscreen was requested.
    if (d.widthAtMeasure > 0 && (d.widthAtMeasure != d.widthAtReport || d.heightAtMeasure != d.heightAtReport))
      return lib::fail(state(fmt::format(
          "Run {} changed size while it was being measured: {}x{} at the start of the window, {}x{} at the end. "
          "Those frames were not all drawn at the same resolution.",
          side, d.widthAtMeasure, d.heightAtMeasure, d.widthAtReport, d.heightAtReport)));
  }
  // An empty list stands for a missing file, a broken one and one without a usable line alike, so
  // the message can't tell them apart.
  std::vector<std::uint64_t> frames = read_frame_times(frames_file);
  if (frames.empty()) return lib::fail(state(fmt::format("Run {} recorded no frames. Nothing to compare.", side)));
  return ReadReport{std::move(r), std::move(frames)};
}

}  // namespace bench
