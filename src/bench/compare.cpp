/*
 * Turns two measured runs into something a player can read: a refusal when the frames were drawn
 * at different sizes, a verdict with rounded differences, and a list of warnings on how to read
 * them. The three public functions don't call one another, and compute_delta knows nothing about
 * window sizes, so the status of the size check has to be looked at separately. Side A is the base
 * throughout, so a positive difference means B had more frames per second. Decisions use
 * full-precision values; rounding touches only figures that are shown or stored.
 */
#include "bench/compare.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace bench {

namespace {

// A drawing size in pixels; a width of zero or less is treated by the window check as not known.
struct Size {
  std::int64_t w, h;
};

// Picks the size the frames were drawn at. The pair taken at the start of measuring wins, but only
// when both its numbers are positive; otherwise the pair from the end is used whole, so a width
// from one moment is never joined to a height from the other. A start of 1920x0 with an end of
// 1280x720 gives 1280x720.
Size drawn(const Display& d) {
  if (d.widthAtMeasure > 0 && d.heightAtMeasure > 0) return {d.widthAtMeasure, d.heightAtMeasure};
  return {d.widthAtReport, d.heightAtReport};
}

// Machine epsilon of a double, used as the limit below which a base counts as zero.
constexpr double eps = 2.220446049250313e-16;

// Gives diff as a percentage of base, rounded to two decimals by scaling to hundredths of a
// percent first: 1 against 3 becomes 3333.33, rounds to 3333 and returns 33.33. A base of
// practically zero returns 0 rather than an infinity or NaN that would end up in the report.
double percent(double diff, double base) {
  if (std::fabs(base) < eps) return 0;
  return std::round(diff / base * 100.0 * 100.0) / 100.0;
}

}  // namespace

// Succeeds not only for equal sizes but also when there is nothing to compare: a side without a
// display block, or one whose width is unknown, passes. Success therefore doesn't prove that the
// sizes match.
lib::Status check_window_sizes(const BenchRun& a, const BenchRun& b) {
  if (!a.display || !b.display) return {};
  Size sa = drawn(*a.display), sb = drawn(*b.display);
  if (sa.w <= 0 || sb.w <= 0) return {};
  if (sa.w == sb.w && sa.h == sb.h) return {};
  // The pixel counts are multiplied as doubles, so large reported sizes can't overflow an integer,
  // and the lower bound of 1 keeps a zero height on side B from dividing by zero. 1920x1080
  // against 1280x720 is 2073600 / 921600, shown as 2.25x.
  double ratio = static_cast<double>(sa.w) * static_cast<double>(sa.h) /
                 std::max(static_cast<double>(sb.w) * static_cast<double>(sb.h), 1.0);
  return lib::fail(lib::CommandError::state(fmt::format(
      "The two sides were drawn into different windows: A at {}x{}, B at {}x{}. That is {:.2f}x the pixels on one "
      "side \u2014 a different workload, not a different setting. Nothing about this pair is comparable.",
      sa.w, sa.h, sb.w, sb.h, ratio)));
}

// Decides the verdict on the average alone; the 1 % lows are reported but have no say in it. With
// averages of 120 and 126 and standard errors of 1.5 and 2, u is 1.96 * 2.5 = 4.9, the floor is
// 1.2 and the threshold is 4.9. The difference of 6 exceeds it, so B is faster by 5 %.
BenchDelta compute_delta(const FrameStats& a, const FrameStats& b, const std::string& label_a,
                         const std::string& label_b) {
  double d = b.avg_fps - a.avg_fps;
  // The half-width of a 95 % interval for the difference of two independent averages: standard
  // errors add as squares, and 1.96 is the normal distribution's factor. A NaN on either side
  // makes u NaN.
  double u = 1.96 * std::sqrt(a.avg_fps_stderr * a.avg_fps_stderr + b.avg_fps_stderr * b.avg_fps_stderr);
  // One percent of A's average is the least difference that can count, so two very steady runs
  // don't produce a winner over a fraction of a frame.
  double floor = 0.01 * std::fabs(a.avg_fps);
  // NaN has to be sorted out before std::max, whose result would depend on the order of its
  // arguments. With one value missing the other decides; with both missing the threshold is NaN.
  double threshold = std::isnan(u) ? floor : std::isnan(floor) ? u : std::max(u, floor);
  double p = percent(d, a.avg_fps);
  double h = b.one_percent_low_fps - a.one_percent_low_fps;
  double q = percent(h, a.one_percent_low_fps);

  BenchDelta out;
  // Strictly greater, so a difference equal to the threshold is still too close. A comparison with
  // NaN is false, which sends a missing difference or threshold to the same branch.
  if (std::fabs(d) > threshold) {
    bool b_wins = d > 0;
    out.verdict = b_wins ? BenchVerdict::b_faster : BenchVerdict::a_faster;
    out.summary = fmt::format(
        "{} is faster than {}: {:+.1f} fps on average ({:+.1f} %) and {:+.1f} fps on the 1 % lows \u2014 the lows "
        "are the number you feel. Run-to-run variation in these runs was \u00b1{:.1f} fps, so the difference is "
        "larger than the noise.",
        b_wins ? label_b : label_a, b_wins ? label_a : label_b, std::fabs(d), std::fabs(p), std::fabs(h), u);
  } else {
    out.verdict = BenchVerdict::too_close;
    out.summary = fmt::format(
        "No measurable difference. {} came out {:+.1f} fps against {}, and run-to-run variation in these two runs "
        "alone is \u00b1{:.1f} fps \u2014 so this comparison cannot tell the two apart. Pick whichever you prefer "
        "to look at.",
        label_b, d, label_a, threshold);
  }
  // Rounding happens after the verdict, so a stored difference and uncertainty may look equal
  // although the exact values were not.
  out.avg_fps_delta = round2(d);
  out.avg_fps_percent = p;
  out.median_fps_delta = round2(b.median_fps - a.median_fps);
  out.one_percent_low_delta = round2(h);
  out.one_percent_low_percent = q;
  out.point_one_percent_low_delta = round2(b.point_one_percent_low_fps - a.point_one_percent_low_fps);
  out.avg_fps_uncertainty = round2(u);
  return out;
}

// Builds the warnings in a fixed order: four that apply to every comparison, then those tied to a
// tier, the gauntlet, a missing world, stalls and missing segments. The conditions are independent
// except for the two about the world, so one run can collect several groups.
std::vector<std::string> collect_caveats(const CaveatContext& c) {
  // Indexed with tier - 1, because tier 0 is the unsimulated machine and has no name here; tier 2
  // gives "low".
  static const char* const tier_names[] = {"mid", "low", "ultra-low"};
  std::vector<std::string> out;
  out.push_back(fmt::format(
      "Both runs opened the same world ('{}', fixed seed 20260703) and measured from the same spawn point with the "
      "same route, so what changed between them is the settings \u2014 not the scene.",
      c.world));
  out.emplace_back(
      "One run per side. Ostrel's own methodology asks for at least three runs and reports the median before a "
      "number is published, so treat this as a decision aid for your PC, not as a published figure. Running the "
      "comparison a second time is the cheapest way to see how much of the difference holds.");
  out.emplace_back(
      "Anything else this PC did during the two runs \u2014 a browser, a game update, a recording \u2014 landed in "
      "these frame times. If the background load was not the same for both runs, that difference is what you are "
      "looking at.");
  out.push_back(fmt::format(
      "Measured on the {} renderer preference, in whatever window mode and resolution this version is set to. "
      "Absolute numbers move with all three \u2014 what carries over to your own play is the difference between the "
      "two sides, not the frame rates themselves.",
      c.renderer));
  // The range check guards the array lookup as well as the wording: a value outside 1 to 3 adds no
  // tier warnings instead of reading past the names.
  if (c.tier >= 1 && c.tier <= 3) {
    out.push_back(fmt::format(
        "This run was measured on the simulated '{}' tier, not on this PC as it is. A tier answers one question "
        "\u2014 did this change make weaker hardware worse? \u2014 and it is not a prediction for any real machine. "
        "How fast this processor works per clock, how quickly it reaches memory and how much fast memory it carries "
        "are not simulated at all, and neither is the RAM path. Tier numbers do not belong in anything published.",
        tier_names[c.tier - 1]));
    out.emplace_back(
        "A tier comparison is only readable next to a 'high' baseline run of the same change. Without it there is "
        "no way to tell a tier-specific regression from a change that is simply slower everywhere.");
  }
  // Comes on top of the two general tier warnings, so the lowest tier yields three.
  if (c.tier == 3)
    out.emplace_back(
        "The ultra-low tier is a floor, not a device. It renders on this machine's built-in graphics, which is "
        "weaker than the graphics in any real budget laptop, and the monitor hangs off the separate graphics card, "
        "so every frame has to be handed across from one to the other. Nobody has measured what that hand-off "
        "costs, so these numbers come out lower than they should by an unknown margin. Read them as an ordering, "
        "never as a frame rate.");
  if (c.gauntlet) {
    out.emplace_back(
        "This is the gauntlet profile: your whole mod stack plus Distant Horizons, Tectonic and Terralith. Voxy was "
        "left out of the run \u2014 it draws its own distant terrain, and two of those at once is not a scene, it is "
        "a fight.");
    out.emplace_back(
        "Terralith and Tectonic change terrain generation, so the gauntlet has its own save and these frame rates "
        "cannot be held against any number published from the plain benchmark world. The gauntlet is a scene to "
        "track an engine against over time, not a figure to compare with the rest of this report's history.");
    out.emplace_back(
        "Distant Horizons and Iris are only partly friends on 26.2. Under shaders, Distant Horizons draws its far "
        "terrain untextured, so the benchmark leaves its renderer on the setting that stays stable and never "
        "touches its config. A shaders-on gauntlet run is real, but its distant terrain is cheaper and plainer than "
        "a finished feature would be. Treat the shaded distance numbers as a floor, not a promise.");
    out.emplace_back(
        "Distant Horizons only works together with shader packs built to support it. If the pack this run used was "
        "not one of them, what was measured is the shader lighting the near world and Distant Horizons drawing the "
        "far one beside it, not one lit scene.");
  }
  // At most one of these two is added. The gauntlet case is tested first because its text also
  // covers the terrain database, and the plain text would otherwise be chosen for it.
  if (c.world_missing && c.gauntlet)
    out.emplace_back(
        "The gauntlet world did not exist yet, so run A generated Terralith/Tectonic terrain AND filled Distant "
        "Horizons' LOD database from scratch while run B only opened what was already there. That is the most "
        "expensive thing this comparison can do to one side. Run it again now that the world exists \u2014 only the "
        "second result is fair.");
  else if (c.world_missing)
    out.emplace_back(
        "The benchmark world did not exist yet, so run A also had to generate it while run B only opened it. "
        "Generation costs frames. Run the comparison once more now that the world exists \u2014 the second result "
        "is the fair one.");
  // Both sides are added up, as the warning concerns the pair: one stall in A and none in B reads
  // "1 frame ... was", while two in A and one in B read "3 frames ... were".
  std::uint64_t n = c.stalls_a + c.stalls_b;
  if (n > 0)
    out.push_back(fmt::format(
        "{} frame{} took longer than a second and {} discarded as a pause rather than a rendered frame (a window "
        "losing focus, a driver hiccup, a disk stall). That is the methodology's rule, but a run with many of them "
        "is worth repeating.",
        n, n == 1 ? "" : "s", n == 1 ? "was" : "were"));
  // One side without segments is enough, since the uncertainty combines the standard errors of
  // both.
  if (c.segments_a == 0 || c.segments_b == 0)
    out.emplace_back(
        "One of the runs produced too few frames to estimate run-to-run variation, so the delta below has no error "
        "bar at all. Use a longer measurement window.");
  return out;
}

}  // namespace bench
