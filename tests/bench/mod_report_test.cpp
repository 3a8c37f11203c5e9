/*
 * Checks how the launcher reads what the in-game mod leaves after one side's run: a JSON report
 * and a file of frame times. read_bench_report holds both against the side's label and the
 * settings asked for, and refuses with a sentence meant for the player. The table test writes each
 * report to disk, reads it back through a helper and compares the exact sentence, which also fixes
 * which refusal wins when several apply. The remaining tests cover missing files, the parsing and
 * cap of frame times, and the stall figures passed on to the run's statistics.
 */
#include <gtest/gtest.h>

#include "bench/mod_report.hpp"
#include "scratch.hpp"

using bench::BenchConfig;
using bench::read_bench_report;

namespace {

// A windowed run that never asked for fullscreen, with one size from measuring to report. Its
// false "achieved" is no fault as long as the config does not ask for fullscreen.
const char* const good_display =
    R"({"requested":false,"achieved":false,"attempts":0,"widthAtMeasure":1920,"heightAtMeasure":1080,)"
    R"("widthAtReport":1920,"heightAtReport":1080,"fullscreenAtReport":false,"monitorWidth":1920,"monitorHeight":1080})";

struct Outcome {
  bool ok;
  std::string message;  // the whole sentence, or for kind json the start of the display text
};

// Reads as side A, so a report needs the label "A" to get past the first check. The default frames
// file holds one 16 ms frame, enough for a sound report to pass; an empty string means no frames
// file at all.
Outcome run(const Scratch& s, const std::string& report, const BenchConfig& config,
            const std::string& frames = "frameNanos\n16000000\n") {
  auto rp = s.put("ostrel-bench-ab-a.json", report);
  auto fp = s.dir / "ostrel-bench-ab-a-frames.csv";
  // The cases of a test share one folder, so a frames file left by an earlier case would otherwise
  // be read in a case that wants none.
  std::filesystem::remove(fp);
  if (!frames.empty()) s.put("ostrel-bench-ab-a-frames.csv", frames);
  auto r = read_bench_report(rp, fp, "A", config);
  if (r.ok()) return {true, ""};
  return {false, lib::fmt_command_error(r.error())};
}

// The setter must take its config by reference; one taking it by value would change a copy and
// leave the defaults in place.
BenchConfig with(auto setter) {
  BenchConfig c;
  setter(c);
  return c;
}

}  // namespace

TEST(ModReport, RefusalsInOrder) {
  Scratch s("bench-report");
  auto none = BenchConfig{};
  auto hard = with([](BenchConfig& c) { c.scene = "hard"; });
  auto gauntlet = with([](BenchConfig& c) { c.mods_profile = "gauntlet"; });
  // The profile name is compared with its case: "Gauntlet" does not ask for the gauntlet world, so
  // a report naming no world still passes.
  auto capital = with([](BenchConfig& c) { c.mods_profile = "Gauntlet"; });
  auto shaders = with([](BenchConfig& c) { c.shaders = true; });
  auto full = with([](BenchConfig& c) { c.fullscreen = true; });
  // Some reports carry two faults to fix the order of the checks: a wrong label is told before an
  // abort, and an abort before a wrong scene. In the case where fullscreen was never achieved, the
  // measured height is 0, so the sentence gives the size at report, 1600x900, and not 1280x0. Text
  // that is not UTF-8 counts as no report, while text that is readable but malformed is invalid
  // data.
  struct Case {
    const char* name;
    std::string report;
    BenchConfig config;
    Outcome want;
  } cases[] = {
      {"passes", R"({"label":"A","display":)" + std::string(good_display) + "}", none, {true, ""}},
      {"unknown keys and any schema pass", R"({"schema":99,"label":"A","avgFps":1.5,"context":{"x":[1,{}]}})", none,
       {true, ""}},
      {"no label", "{}", none, {false, "Run A read a report belonging to '' \u2014 refusing to compare stale numbers."}},
      {"lower-case label", R"({"label":"a"})", none,
       {false, "Run A read a report belonging to 'a' \u2014 refusing to compare stale numbers."}},
      {"label before aborted", R"({"label":"B","aborted":"x"})", none,
       {false, "Run A read a report belonging to 'B' \u2014 refusing to compare stale numbers."}},
      {"empty abort reason", R"({"label":"A","aborted":""})", none,
       {false, "Run A refused to measure:  Your settings were restored."}},
      {"aborted null passes", R"({"label":"A","aborted":null})", none, {true, ""}},
      {"abort before scene", R"({"label":"A","aborted":"no world","scene":"x"})", hard,
       {false, "Run A refused to measure: no world Your settings were restored."}},
      {"default scene matches absent", R"({"label":"A","scene":"default"})", none, {true, ""}},
      {"scene asked, none staged", R"({"label":"A"})", hard,
       {false, "Run A asked for the hard scene but the game staged 'default' \u2014 this version's mod is older than "
               "the launcher."}},
      {"gauntlet without world", R"({"label":"A"})", gauntlet,
       {false, "Run A asked for the 'ostrel-gauntlet' world but the game opened 'ostrel-bench' \u2014 this "
               "version's mod is older than the launcher."}},
      {"capital G is no gauntlet", R"({"label":"A"})", capital, {true, ""}},
      {"shaders not active", R"({"label":"A","shadersActive":false})", shaders,
       {false, "Run A asked for shaders, but no shader pack was actually in use \u2014 the pack failed to load or "
               "none is installed. Refusing to report a plain run as a shader number."}},
      {"shaders unknown passes", R"({"label":"A","shadersActive":null})", shaders, {true, ""}},
      {"fullscreen without display block", R"({"label":"A","display":null})", full,
       {false, "Run A asked for fullscreen but the game reported no display block \u2014 this version's mod is older "
               "than the launcher, and without that block a windowed run cannot be told from a native-resolution "
               "one."}},
      {"fullscreen never achieved, size at report",
       R"({"label":"A","display":{"achieved":false,"attempts":3,"widthAtMeasure":1280,"heightAtMeasure":0,)"
       R"("widthAtReport":1600,"heightAtReport":900,"monitorWidth":2560,"monitorHeight":1440}})",
       full,
       {false, "Run A asked for fullscreen and never got it: the frames were drawn at 1600x900 (fullscreen=false) "
               "after 3 attempt(s), on a 2560x1440 display. Refusing to report a windowed run as a "
               "native-resolution number."}},
      {"size changed while measuring",
       R"({"label":"A","display":{"achieved":true,"widthAtMeasure":1920,"heightAtMeasure":1080,)"
       R"("widthAtReport":1280,"heightAtReport":720}})",
       full,
       {false, "Run A changed size while it was being measured: 1920x1080 at the start of the window, 1280x720 at "
               "the end. Those frames were not all drawn at the same resolution."}},
      {"no measured width skips the size check", R"({"label":"A","display":{"widthAtReport":800}})", none, {true, ""}},
      {"fraction in an integer key", R"({"label":"A","renderDistance":12.0})", none, {false, "Invalid data: "}},
      {"negative frames", R"({"label":"A","frames":-1})", none, {false, "Invalid data: "}},
      {"repeated key", R"({"label":"A","label":"A"})", none, {false, "Invalid data: "}},
      {"wrong type inside a read-only block", R"({"label":"A","sceneStage":{"timedOut":1}})", none,
       {false, "Invalid data: "}},
      {"trailing text", R"({"label":"A"} x)", none, {false, "Invalid data: "}},
      {"byte-order mark", "\xEF\xBB\xBF{\"label\":\"A\"}", none, {false, "Invalid data: "}},
      {"too deep", R"({"label":"A","x":)" + std::string(70, '[') + std::string(70, ']') + "}", none,
       {false, "Invalid data: "}},
      {"not UTF-8", "{\"label\":\"\xff\"}", none,
       {false, "Run A finished without writing a report \u2014 the benchmark mode did not arm."}},
  };
  for (const auto& c : cases) {
    Outcome got = run(s, c.report, c.config);
    EXPECT_EQ(got.ok, c.want.ok) << c.name << ": " << got.message;
    // For malformed JSON only the start of the message is compared, since the parser's own detail
    // follows it. A report that wrongly passes has an empty message and fails here as well.
    if (c.want.message == "Invalid data: ") {
      EXPECT_EQ(got.message.substr(0, c.want.message.size()), c.want.message) << c.name;
    } else {
      EXPECT_EQ(got.message, c.want.message) << c.name;
    }
  }
}

TEST(ModReport, MissingFilesAndFramesFile) {
  Scratch s("bench-frames");
  auto r = read_bench_report(s.dir / "none.json", s.dir / "none.csv", "B", {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(lib::fmt_command_error(r.error()), "Run B finished without writing a report \u2014 the benchmark mode did not arm.");
  // A valid report without its frames file is a run without frames, not a missing report.
  EXPECT_EQ(run(s, R"({"label":"A"})", {}, "").message, "Run A recorded no frames. Nothing to compare.");
  // A frame time of 0 is not counted, so a file holding nothing else is a run without frames.
  EXPECT_EQ(run(s, R"({"label":"A"})", {}, "frameNanos\n0\n").message, "Run A recorded no frames. Nothing to compare.");

  // A line that is no positive whole number is dropped by itself. The carriage return after 500
  // and the plus sign before 250 are accepted; 0, the blank line, -5 and 12.5 are not, nor is the
  // last value, 2^64, which is one too large for 64 bits.
  auto fp = s.put("f.csv", "frameNanos\n500\r\n0\n\n+250\n-5\n12.5\n18446744073709551616\n");
  EXPECT_EQ(bench::read_frame_times(fp), (std::vector<std::uint64_t>{500, 250}));
  // A byte that is not UTF-8 costs the whole file, including the good 100 before it.
  EXPECT_TRUE(bench::read_frame_times(s.put("bad.csv", "100\n\xff\n")).empty());
}

TEST(ModReport, CapsTheFramesFile) {
  Scratch s("bench-cap");
  std::string lines;
  lines.reserve(2 * (bench::frames_cap_lines + 1));
  // The bound is inclusive, so this makes one line more than the cap. Such a file gives no frames
  // at all; it is not cut down to the first lines.
  for (std::uint64_t i = 0; i <= bench::frames_cap_lines; ++i) lines += "1\n";
  EXPECT_TRUE(bench::read_frame_times(s.put("many.csv", lines)).empty());
  // Each line is two bytes, so this takes off exactly the last one and leaves a file right at the
  // cap, which is read in full.
  lines.resize(2 * bench::frames_cap_lines);
  EXPECT_EQ(bench::read_frame_times(s.put("enough.csv", lines)).size(), bench::frames_cap_lines);
}

TEST(ModReport, TheRunRecordTakesTheReportsStallFigures) {
  auto r = bench::parse_mod_report(R"({"label":"A","stallCount":2,"stallTotalMs":2500.5,"maxFrameMs":1400})");
  ASSERT_TRUE(r.ok());
  // The only frame lasts 10 ms, so a longest frame of 1400 ms and two stalls can only come from
  // the report: its figures take precedence over those worked out from the frames.
  auto st = bench::frame_stats({10'000'000}, bench::reported_stalls(*r));
  EXPECT_EQ(st.stalls_discarded, 2u);
  EXPECT_DOUBLE_EQ(st.stall_total_ms, 2500.5);
  EXPECT_DOUBLE_EQ(st.max_frame_ms, 1400);
  // The label is upper case in messages and reports but lower case in file names.
  EXPECT_EQ(bench::report_stem("B"), "ostrel-bench-ab-b");
}
