/*
 * Checks the records a benchmark is stored in and the comparison drawn from them. A side's config
 * and the finished report are written to JSON and read back, and altered text shows which changes
 * the readers refuse. Between the two, compute_delta turns the statistics of two sides into a
 * verdict, rounded differences and a sentence, while check_window_sizes and collect_caveats decide
 * whether the runs can be compared and with what warnings.
 */
#include <gtest/gtest.h>

#include "bench/compare.hpp"
#include "bench/config.hpp"
#include "bench/records.hpp"

using bench::BenchConfig;
using bench::BenchVerdict;

TEST(BenchConfigRecord, ReadsStrictlyAndWritesEveryKey) {
  auto empty = bench::parse_config("{}");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(*empty, BenchConfig{});
  auto j = bench::config_json(*empty);
  // Unset settings are written as well: optional ones as null and the label as an empty string. A
  // new setting therefore changes this count.
  EXPECT_EQ(j.size(), 29u);
  EXPECT_EQ(j.begin().key(), "label");
  EXPECT_EQ(j["label"], "");
  EXPECT_TRUE(j["settings_profile"].is_null());

  // null is fine for an optional setting but not for the label. max_fps must be written as a whole
  // number that fits 32 bits, so 144.0, -1 and 4294967296 (2 to the 32nd) fail. 1000 passes
  // because the range the game accepts is checked later, by validate_config. A key given twice is
  // refused.
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {R"({"label":null})", false},          {R"({"shaders":null})", true},
      {R"({"max_fps":144.0})", false},       {R"({"max_fps":-1})", false},
      {R"({"max_fps":4294967296})", false},  {R"({"max_fps":1000})", true},
      {R"({"vsync":"true"})", false},        {R"({"vsync":true,"vsync":false})", false},
      {R"({"shaderPack":"x","label":"A"})", true}, {R"([])", false},
  };
  for (auto c : cases) EXPECT_EQ(bench::parse_config(c.text).ok(), c.ok) << c.text;
  // shaderPack is an unknown key here, not another spelling of shader_pack: it is skipped and the
  // setting stays unset.
  auto camel = bench::parse_config(R"({"shaderPack":"x","label":"A"})");
  EXPECT_EQ(camel->label, "A");
  EXPECT_FALSE(camel->shader_pack);

  BenchConfig full;
  // The quotes and the line break have to survive escaping on the way out and back.
  full.label = "Shaders \"on\"\n";
  full.shader_pack = "Complementary Reimagined r5.5.zip";
  full.max_fps = 260;
  full.shadow_rz = false;
  full.settings_profile = "player";
  auto back = bench::parse_config(util::json::dump_compact(bench::config_json(full)));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, full);
  BenchConfig absent = full;
  absent.shadow_rz.reset();
  EXPECT_NE(absent, full);  // present false is not absent
}

TEST(BenchDelta, VerdictAndSummary) {
  // The parameter carries an underscore because stderr is a macro in the C library.
  auto stats = [](double avg, double stderr_, double low) {
    bench::FrameStats s;
    s.avg_fps = avg;
    s.avg_fps_stderr = stderr_;
    s.one_percent_low_fps = low;
    return s;
  };
  // With no error given, a difference of 1.0 fps is still too close and 1.5 decides. Percentages
  // are relative to A: -1.5 / 101.5 gives -1.48. 0.125 / 60 is 0.208 %, rounded to 0.21. When A is
  // 0 the percentage is 0, as there is nothing to divide by.
  struct Case {
    double a, b, err, low_a, low_b;
    BenchVerdict verdict;
    double delta, percent;
  } cases[] = {
      {100.0, 100.5, 0, 60, 60, BenchVerdict::too_close, 0.5, 0.5},
      {100.0, 101.0, 0, 60, 60, BenchVerdict::too_close, 1.0, 1.0},
      {100.0, 101.5, 0, 60, 60, BenchVerdict::b_faster, 1.5, 1.5},
      {101.5, 100.0, 0, 60, 60, BenchVerdict::a_faster, -1.5, -1.48},
      {60.0, 60.125, 0, 60, 60, BenchVerdict::too_close, 0.13, 0.21},
      {60.125, 60.0, 0, 60, 60, BenchVerdict::too_close, -0.13, -0.21},
      {0.0, 50.0, 0, 0, 10, BenchVerdict::b_faster, 50, 0},
      {100.0, 110.0, 1.0, 60, 66, BenchVerdict::b_faster, 10, 10},
  };
  // Both sides get the same error, so a row needs just one err value.
  for (auto c : cases) {
    auto d = bench::compute_delta(stats(c.a, c.err, c.low_a), stats(c.b, c.err, c.low_b), "A side", "B side");
    EXPECT_EQ(d.verdict, c.verdict) << c.a << " vs " << c.b;
    EXPECT_DOUBLE_EQ(d.avg_fps_delta, c.delta) << c.a << " vs " << c.b;
    EXPECT_DOUBLE_EQ(d.avg_fps_percent, c.percent) << c.a << " vs " << c.b;
  }
  auto win = bench::compute_delta(stats(100, 1, 60), stats(110, 1, 66), "Plain", "Shaders");
  // 2.77 equals 1.96 times the square root of 1² + 1², the errors of the two sides combined. The
  // difference of 10 fps is well above it, so B wins, and the summary shows the value as 2.8.
  EXPECT_DOUBLE_EQ(win.avg_fps_uncertainty, 2.77);
  EXPECT_DOUBLE_EQ(win.one_percent_low_percent, 10);
  EXPECT_EQ(win.summary,
            "Shaders is faster than Plain: +10.0 fps on average (+10.0 %) and +6.0 fps on the 1 % lows \u2014 the "
            "lows are the number you feel. Run-to-run variation in these runs was \u00b12.8 fps, so the difference "
            "is larger than the noise.");
  auto worse_lows = bench::compute_delta(stats(100, 0, 60), stats(110, 0, 50), "A", "B");
  EXPECT_LT(worse_lows.one_percent_low_delta, 0);
  EXPECT_NE(worse_lows.summary.find("+10.0 fps on the 1 % lows"), std::string::npos);
  // The difference is B minus A, hence -0.5. Both errors are 0, yet the text says 1.0 fps: that is
  // the floor below which no winner is named.
  auto close = bench::compute_delta(stats(100, 0, 60), stats(99.5, 0, 60), "A", "B");
  EXPECT_EQ(close.summary,
            "No measurable difference. B came out -0.5 fps against A, and run-to-run variation in these two runs "
            "alone is \u00b11.0 fps \u2014 so this comparison cannot tell the two apart. Pick whichever you prefer to "
            "look at.");
}

TEST(BenchCompare, WindowSizesAndCaveats) {
  // Fills in the display and nothing else. The window size is held twice, as it was when measuring
  // and as it was at the report.
  auto run = [](std::int64_t wm, std::int64_t hm, std::int64_t wr, std::int64_t hr) {
    bench::BenchRun r;
    r.display = bench::Display{};
    r.display->widthAtMeasure = wm;
    r.display->heightAtMeasure = hm;
    r.display->widthAtReport = wr;
    r.display->heightAtReport = hr;
    return r;
  };
  // A measured size of 0x0 counts as unknown and the size at the report stands in for it, so these
  // two match.
  EXPECT_TRUE(bench::check_window_sizes(run(1920, 1080, 1920, 1080), run(0, 0, 1920, 1080)).ok());
  // With no display on one side there is nothing to compare, and the check passes.
  EXPECT_TRUE(bench::check_window_sizes(run(1920, 1080, 0, 0), bench::BenchRun{}).ok());
  // The factor is A's pixels over B's: 2073600 / 921600 is 2.25, and the swapped pair below gives
  // 0.44.
  auto wide = bench::check_window_sizes(run(1920, 1080, 1920, 1080), run(1280, 720, 1280, 720));
  ASSERT_FALSE(wide.ok());
  EXPECT_NE(wide.error().message.find("A at 1920x1080, B at 1280x720. That is 2.25x"), std::string::npos);
  auto narrow = bench::check_window_sizes(run(1280, 720, 1280, 720), run(1920, 1080, 1920, 1080));
  EXPECT_NE(narrow.error().message.find("0.44x"), std::string::npos);

  // The context is filled by position. Swapping two neighbouring fields of the same type would
  // still compile but change what these cases test.
  bench::CaveatContext plain{false, "default (OpenGL first)", "ostrel-bench", false, 0, 6, 0, 6, 0};
  EXPECT_EQ(bench::collect_caveats(plain).size(), 4u);
  bench::CaveatContext worst{true, "vulkan", "ostrel-gauntlet", true, 3, 6, 1, 6, 0};
  auto list = bench::collect_caveats(worst);
  ASSERT_EQ(list.size(), 13u);
  EXPECT_NE(list[4].find("simulated 'ultra-low' tier"), std::string::npos);
  EXPECT_NE(list[11].find("The gauntlet world did not exist yet"), std::string::npos);
  EXPECT_EQ(list[12].substr(0, 56), "1 frame took longer than a second and was discarded as a");
  // The stalls of both sides are added up: 2 and 1 make the 3 frames in the text. The context
  // above has 1 and 0, which gives the singular form.
  bench::CaveatContext short_run{false, "opengl", "ostrel-bench", false, 0, 0, 2, 6, 1};
  auto few = bench::collect_caveats(short_run);
  ASSERT_EQ(few.size(), 6u);
  EXPECT_EQ(few[4].substr(0, 49), "3 frames took longer than a second and were disca");
  EXPECT_NE(few[5].find("no error bar"), std::string::npos);
}

TEST(BenchReportRecord, ReadsWhatItWritesAndRefusesBadValues) {
  bench::BenchReport r;
  // The id is larger than 32 bits can hold, as is the core count below, so both show that wide
  // numbers survive the round trip.
  r.id = 1765800000000;
  r.drop_id = "26.2";
  r.renderer = "vulkan";
  r.measure_secs = 60;
  r.tier.tier = "mid";
  r.tier.graphics_lock_mhz = std::pair<std::uint32_t, std::uint32_t>{180, 1500};
  r.tier.physical_cores = 5'000'000'000ull;
  r.a.stats = bench::frame_stats({10'000'000, 12'000'000});
  // Only A gets a display, so a default one that is present must stay distinct from one that is
  // absent.
  r.a.display = bench::Display{};
  r.b.stats = r.a.stats;
  r.delta.verdict = BenchVerdict::a_faster;
  r.caveats = {"x"};
  auto text = util::json::dump_compact(bench::report_json(r));
  auto doc = util::json::Document::parse(text);
  ASSERT_TRUE(doc.ok());
  auto back = bench::read_report(doc->root());
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(*back, r);
  EXPECT_NE(text.find(R"("verdict":"a_faster")"), std::string::npos);
  EXPECT_NE(text.find(R"("graphics_lock_mhz":[180,1500])"), std::string::npos);

  // Swaps the first occurrence of one piece of the written text for another and tells whether the
  // result is still accepted. The piece must occur in the text: replace() throws when its position
  // is npos.
  auto reads = [&](std::string from, std::string to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string changed = text;
    changed.replace(at, from.size(), to);
    auto d = util::json::Document::parse(changed);
    return d.ok() && bench::read_report(d->root()).ok();
  };
  // Verdicts are read by their exact name, not by number, and the clock pair needs exactly two
  // entries.
  EXPECT_FALSE(reads(R"("a_faster")", R"("A_FASTER")"));
  EXPECT_FALSE(reads(R"("a_faster")", "2"));
  EXPECT_FALSE(reads("[180,1500]", "[180]"));
  EXPECT_FALSE(reads("[180,1500]", "[180,1500,1]"));
  EXPECT_FALSE(reads(R"("tier":{"tier":"mid",)", R"("tier":{)"));
  // The same 5000000000 that physical_cores accepts is too large for this field.
  EXPECT_FALSE(reads(R"("active_processor_count":null)", R"("active_processor_count":5000000000)"));
  // A missing list is an error, whereas a missing optional value such as render_distance reads as
  // unset. Unknown keys are skipped, even nested ones.
  EXPECT_FALSE(reads(R"("applied":[],)", ""));
  EXPECT_TRUE(reads(R"("render_distance":null,)", ""));
  EXPECT_TRUE(reads(R"("id":)", R"("extra":{"k":[1]},"id":)"));
  EXPECT_FALSE(reads(R"("avg_fps_delta":0.0)", R"("avg_fps_delta":null)"));
  // A whole number is fine where a decimal is expected; null is not.
  EXPECT_TRUE(reads(R"("avg_fps_delta":0.0)", R"("avg_fps_delta":3)"));
}
