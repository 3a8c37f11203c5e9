/*
 * Checks the rules that turn collected facts about the PC and the game into findings. Each table
 * row starts from the same base inputs, changes a few of them, runs one rule group and compares
 * the ids it emits, with an optional piece of text from the first finding. Rows sit on both sides
 * of a threshold where a rule has one. The last test runs the groups together through apply_rules
 * and fixes their order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fps_doctor/rules.hpp"

using namespace fps_doctor;

namespace {

// A drop and 16 GiB of RAM are given and the rest is left at its defaults, so a row shows just the
// facts that matter to it.
DiagnosisInputs base() {
  DiagnosisInputs in;
  in.drop_id = "26.1";
  in.total_ram_mib = 16384;
  return in;
}

// An empty list still makes a record with no mods, which the rules treat differently from having
// no record.
instance::InstanceMeta meta_with(std::vector<std::string> slugs) {
  instance::InstanceMeta m;
  m.drop_id = "26.1";
  m.java_component = "java-runtime-delta";
  for (auto& s : slugs) m.installed_mods.push_back({.slug = s});
  return m;
}

std::vector<std::string> ids(const std::vector<Finding>& fs) {
  std::vector<std::string> out;
  for (const auto& f : fs) out.push_back(f.id);
  return out;
}

// One row: set changes the base inputs, group is the rule under test, and want lists the expected
// ids in order.
struct Case {
  const char* name;
  std::function<void(DiagnosisInputs&)> set;
  void (*group)(const DiagnosisInputs&, std::vector<Finding>&);
  std::vector<std::string> want;
  const char* text = "";  // part of the first finding's body, or of its fix after "fix:"
};

// Runs one row. The text is looked up in the first finding only, so in rows with several ids the
// later ones are checked by id alone.
void check(const Case& c) {
  DiagnosisInputs in = base();
  c.set(in);
  std::vector<Finding> out;
  c.group(in, out);
  EXPECT_EQ(ids(out), c.want) << c.name;
  std::string text = c.text;
  // An empty text means the row checks ids only. With no findings there is nothing to look in, and
  // the id comparison has already reported any mismatch.
  if (text.empty() || out.empty()) return;
  if (text.rfind("fix:", 0) == 0) {
    // Stops this row before an empty fix is dereferenced. It returns from check alone, so the
    // remaining rows still run.
    ASSERT_TRUE(out.front().fix) << c.name;
    EXPECT_NE(out.front().fix->find(text.substr(4)), std::string::npos) << c.name << ": " << *out.front().fix;
  } else {
    EXPECT_NE(out.front().body.find(text), std::string::npos) << c.name << ": " << out.front().body;
  }
}

void vsync_on(DiagnosisInputs& in) { in.video.enable_vsync = true; }
// Turns shaders on as well as naming the pack. A row that wants them off must reset the switch
// after this call.
void shaders(DiagnosisInputs& in, const char* pack) {
  in.iris.enable_shaders = true;
  in.iris.shader_pack = pack;
}

}  // namespace

// The trap replaces the plain vsync finding and needs vsync, enabled shaders and a real pack name;
// an empty name or "(internal)" does not count. The frame budget is 1000 / 144 = 6.94 ms, and half
// the rate is 72. Without a refresh rate the text leaves out the figures.
TEST(FramePacingRules, VideoSettingsAndVsync) {
  Case cases[] = {
      {"no options", [](auto&) {}, video_and_vsync_findings, {"no-options"}, "Minecraft 26.1 is installed"},
      {"empty preset counts as present", [](auto& in) { in.video.graphics_preset = ""; }, video_and_vsync_findings, {}},
      {"vsync alone at 144 Hz",
       [](auto& in) { vsync_on(in); in.refresh_hz = 144; }, video_and_vsync_findings, {"vsync-on"},
       "at most 144 frames per second. With double buffering, a single frame that misses the 6.94 ms budget costs a "
       "whole refresh interval — the frame rate then drops to half (72 fps) instead of to 144 minus one."},
      {"vsync without a refresh rate", vsync_on, video_and_vsync_findings, {"vsync-on"},
       "the frame rate halves instead of dipping slightly."},
      {"the trap", [](auto& in) { vsync_on(in); shaders(in, "Complementary.zip"); in.refresh_hz = 144; },
       video_and_vsync_findings, {"vsync-shader-trap"},
       "Iris is rendering Complementary.zip. A shader pack pushes frame times right up to the display budget (6.94 ms "
       "per frame at 144 Hz), and"},
      {"the trap's fix", [](auto& in) { vsync_on(in); shaders(in, "x.zip"); in.refresh_hz = 144; },
       video_and_vsync_findings, {"vsync-shader-trap"}, "fix:set Max Framerate to about 140 (just under your 144 Hz"},
      {"internal pack is no pack", [](auto& in) { vsync_on(in); shaders(in, "(internal)"); }, video_and_vsync_findings,
       {"vsync-on"}},
      {"empty pack", [](auto& in) { vsync_on(in); shaders(in, ""); }, video_and_vsync_findings, {"vsync-on"}},
      {"shaders off", [](auto& in) { vsync_on(in); shaders(in, "x.zip"); in.iris.enable_shaders = false; },
       video_and_vsync_findings, {"vsync-on"}},
      {"vsync off", [](auto& in) { in.video.enable_vsync = false; }, video_and_vsync_findings, {}},
  };
  for (const auto& c : cases) check(c);
}

// On a 60 Hz display, a cap of 59 is fine, 60 to 119 beats against the refresh, 120 has headroom
// and 260 means unlimited. The suggested cap is the next multiple of ten strictly below the
// refresh rate: 165 gives 160, 61 gives 60, and 60 gives 50 rather than itself.
TEST(FramePacingRules, FrameCap) {
  auto at = [](std::uint32_t hz, std::uint32_t cap) {
    return [hz, cap](DiagnosisInputs& in) {
      // Zero stands for an unknown refresh rate. The field then stays unset, and a cap such as 259
      // has nothing to be compared with.
      if (hz) in.refresh_hz = hz;
      in.video.max_fps = cap;
    };
  };
  Case cases[] = {
      {"cap on the refresh rate", at(60, 60), frame_cap_findings, {"fps-cap-beat"}, "fix:Set Max Framerate to 50 "},
      {"just under double", at(60, 119), frame_cap_findings, {"fps-cap-beat"}, "Max Framerate is 119 while"},
      {"double", at(60, 120), frame_cap_findings, {"fps-cap-headroom"}, "Max Framerate is 120 on a 60 Hz display."},
      {"below", at(60, 59), frame_cap_findings, {"fps-cap-ok"}, "Max Framerate is 59 on a 60 Hz display."},
      {"unlimited", at(60, 260), frame_cap_findings, {"fps-cap-unlimited"}, "fix:about 50 — just under your 60 Hz"},
      {"unlimited without refresh", at(0, 260), frame_cap_findings, {"fps-cap-unlimited"},
       "fix:cap Max Framerate just below your display's refresh rate."},
      {"259 without refresh", at(0, 259), frame_cap_findings, {}},
      {"no cap", [](auto& in) { in.refresh_hz = 60; }, frame_cap_findings, {}},
      {"suggested cap at 165", at(165, 170), frame_cap_findings, {"fps-cap-beat"}, "fix:Set Max Framerate to 160 "},
      {"suggested cap at 61", at(61, 61), frame_cap_findings, {"fps-cap-beat"}, "fix:Set Max Framerate to 60 "},
  };
  for (const auto& c : cases) check(c);
}

// With adaptive sync off at 144 Hz, a cap of 134 is 10 below and gets the beat warning with that
// difference as its frequency; 133 is 11 below and gets the plain finding, as do caps at or above
// the refresh rate. With it on, 141 is praised by name while 100 and 200 get the general text. An
// unset driver answer is not the same as off and gives nothing.
TEST(FramePacingRules, AdaptiveSync) {
  auto vrr = [](std::optional<bool> on, std::uint32_t cap) {
    return [on, cap](DiagnosisInputs& in) {
      in.refresh_hz = 144;
      in.video.max_fps = cap;
      in.adaptive_sync_on = on;
    };
  };
  Case cases[] = {
      {"off, cap 134", vrr(false, 134), adaptive_sync_findings, {"vrr-off-cap-under-refresh"}, "pacing beats at ~10 Hz."},
      {"off, cap 133", vrr(false, 133), adaptive_sync_findings, {"vrr-off"}, "disabled on the primary display (144 Hz)"},
      {"off, cap 144", vrr(false, 144), adaptive_sync_findings, {"vrr-off"}},
      {"off, cap 300", vrr(false, 300), adaptive_sync_findings, {"vrr-off"}},
      {"on, cap 141", vrr(true, 141), adaptive_sync_findings, {"vrr-active"},
       "the ideal setup — and Max Framerate 141 is exactly that."},
      {"on, cap 100", vrr(true, 100), adaptive_sync_findings, {"vrr-active"}, "is the ideal setup."},
      {"on, cap 200", vrr(true, 200), adaptive_sync_findings, {"vrr-active"}, "is the ideal setup."},
      {"no driver answer", vrr(std::nullopt, 134), adaptive_sync_findings, {}},
      {"no cap", [](auto& in) { in.refresh_hz = 144; in.adaptive_sync_on = false; }, adaptive_sync_findings, {}},
  };
  for (const auto& c : cases) check(c);
}

TEST(ShaderGpuMemoryModRules, ShadowDistance) {
  auto dist = [](std::uint32_t d, bool on) {
    return [d, on](DiagnosisInputs& in) {
      shaders(in, "x.zip");
      // Must come after shaders(), which switches them on.
      in.iris.enable_shaders = on;
      in.iris.max_shadow_render_distance = d;
    };
  };
  // Chunks are 16 blocks wide, so 12 chunks read as 192 blocks and 13 as 208. Twelve is the last
  // distance that counts as fine.
  Case cases[] = {
      {"12", dist(12, true), shadow_distance_findings, {"shadow-distance-ok"},
       "out to 12 chunks (192 blocks). Below about 12 chunks"},
      {"13", dist(13, true), shadow_distance_findings, {"shadow-distance"}, "out to 13 chunks (208 blocks)."},
      {"shaders off", dist(32, false), shadow_distance_findings, {}},
  };
  for (const auto& c : cases) check(c);
  // Severity steps up inside the same finding id: 13 to 23 chunks warn, and 24 is an issue.
  for (auto [d, sev] : {std::pair{13u, Severity::warn}, {23u, Severity::warn}, {24u, Severity::issue}}) {
    DiagnosisInputs in = base();
    dist(d, true)(in);
    std::vector<Finding> out;
    shadow_distance_findings(in, out);
    // Has to stop the test on a mismatch, since the next line reads the first element.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].severity, sev) << d;
  }
}

TEST(ShaderGpuMemoryModRules, GraphicsPreference) {
  auto adapters = [](std::vector<std::string> names, std::optional<std::string> pref, bool with_meta = true) {
    // Captures by value, because the returned function runs after the arguments of this call are
    // gone.
    return [=](DiagnosisInputs& in) {
      in.adapters = names;
      in.gpu_preference = pref;
      if (with_meta) in.meta = meta_with({});
    };
  };
  // A missing preference matters only with adapters of different vendors. Names match without
  // regard to case, and AMD and Radeon count as one vendor. An empty stored value still counts as
  // set, unlike no value. Without an instance record the rule says nothing.
  Case cases[] = {
      {"hybrid without a value", adapters({"NVIDIA [10de:2684]", "intel graphics"}, std::nullopt), gpu_preference_findings,
       {"gpu-preference-missing"}, "more than one graphics adapter (NVIDIA [10de:2684], intel graphics) and"},
      {"amd and radeon are one vendor", adapters({"AMD Radeon 780M", "Radeon RX 7600"}, std::nullopt),
       gpu_preference_findings, {}},
      {"high performance", adapters({}, "GpuPreference=2;"), gpu_preference_findings, {"gpu-preference-set"},
       "with the high-performance GPU."},
      {"power saving", adapters({}, "GpuPreference=1;"), gpu_preference_findings, {"gpu-preference-set"},
       "with the power-saving GPU."},
      {"other value", adapters({}, "GpuPreference=0;"), gpu_preference_findings, {"gpu-preference-set"},
       "with an explicit preference."},
      {"empty value", adapters({}, ""), gpu_preference_findings, {"gpu-preference-set"}, "an explicit preference"},
      {"no record", adapters({"NVIDIA", "Intel"}, std::nullopt, false), gpu_preference_findings, {}},
  };
  for (const auto& c : cases) check(c);
}

TEST(ShaderGpuMemoryModRules, Renderer) {
  using instance::RendererPreference;
  // The default choice is still reported when it is recorded; only an unset renderer gives no
  // finding.
  Case cases[] = {
      {"vulkan", [](auto& in) { in.renderer = RendererPreference::vulkan; }, renderer_findings, {"renderer"},
       "asks for Vulkan first"},
      {"default", [](auto& in) { in.renderer = RendererPreference::default_; }, renderer_findings, {"renderer"},
       "set to 'default'"},
      {"none", [](auto&) {}, renderer_findings, {}},
  };
  for (const auto& c : cases) check(c);
}

TEST(ShaderGpuMemoryModRules, Memory) {
  auto mem = [](std::uint64_t ram, std::optional<std::uint32_t> set) {
    return [=](DiagnosisInputs& in) {
      in.total_ram_mib = ram;
      in.settings.memory_mib = set;
    };
  };
  // The automatic heap is a quarter of the RAM but at least 2048 MiB: 12288 gives 3072, while 3584
  // would give 896 and gets 2048, which is then too large for that machine. Oversized starts at
  // exactly 8192. RAM is shown in whole GiB, rounded half to even: 7.5 and 3.5 become 8 and 4, and
  // 6.5 becomes 6.
  Case cases[] = {
      {"16 GiB auto", mem(16384, std::nullopt), memory_findings, {"memory"},
       "Ostrel picked 4096 MiB of heap on a machine with 16 GiB of RAM"},
      {"8 GiB auto", mem(8192, std::nullopt), memory_findings, {"memory"}, "Ostrel picked 2048 MiB"},
      {"12 GiB auto", mem(12288, std::nullopt), memory_findings, {"memory"}, "Ostrel picked 3072 MiB"},
      {"6 GiB auto", mem(6144, std::nullopt), memory_findings, {"memory"}, "with 6 GiB of RAM"},
      {"3.5 GiB auto", mem(3584, std::nullopt), memory_findings, {"memory-too-large"},
       "Ostrel picked 2048 MiB of heap on a machine with 4 GiB of RAM."},
      {"set too large", mem(8192, 6144), memory_findings, {"memory-too-large"}, "You set 6144 MiB"},
      {"too small", mem(32768, 1024), memory_findings, {"memory-too-small"}, "You set 1024 MiB of heap. Ostrel"},
      {"oversized", mem(32768, 8192), memory_findings, {"memory-oversized"}},
      {"just under oversized", mem(32768, 8191), memory_findings, {"memory"}},
      {"ram 7.5 GiB rounds to 8", mem(7680, 2048), memory_findings, {"memory"}, "with 8 GiB of RAM"},
      {"ram 6.5 GiB rounds to 6", mem(6656, 2048), memory_findings, {"memory"}, "with 6 GiB of RAM"},
      // Unknown RAM: never "0 GiB", and no comparison with it.
      {"unknown ram, auto", mem(0, std::nullopt), memory_findings, {"memory"},
       "Ostrel picked 2048 MiB of heap. This PC's total RAM could not be read"},
      {"unknown ram, large", mem(0, 6144), memory_findings, {"memory"}, "You set 6144 MiB of heap. This PC's"},
      {"unknown ram, too small", mem(0, 1024), memory_findings, {"memory-too-small"}},
  };
  for (const auto& c : cases) check(c);
  DiagnosisInputs in = base();
  in.total_ram_mib = 0;
  std::vector<Finding> out;
  memory_findings(in, out);
  EXPECT_EQ(out[0].body.find("0 GiB"), std::string::npos);
}

TEST(ShaderGpuMemoryModRules, MemoryUsesTheAccountsOverride) {
  DiagnosisInputs in = base();
  in.account_id = "abc";
  in.settings.memory_mib = 4096;
  // Only the account's value is small enough for the expected finding, so the result shows that it
  // wins over the general 4096.
  in.settings.account_settings["abc"].memory_mib = 1024;
  std::vector<Finding> out;
  memory_findings(in, out);
  EXPECT_EQ(ids(out), std::vector<std::string>{"memory-too-small"});
}

TEST(ShaderGpuMemoryModRules, PerformanceMods) {
  auto mods = [](std::vector<std::string> slugs) { return [=](DiagnosisInputs& in) { in.meta = meta_with(slugs); }; };
  // Sodium and lithium share one finding that names just the absent ones. Dynamic FPS has its own,
  // so a bare record gives two.
  Case cases[] = {
      {"none", mods({}), perf_mod_findings, {"perf-mods-missing", "dynamic-fps-off"}, "missing sodium and lithium."},
      {"sodium only", mods({"sodium"}), perf_mod_findings, {"perf-mods-missing", "dynamic-fps-off"}, "missing lithium."},
      {"both", mods({"sodium", "lithium"}), perf_mod_findings, {"dynamic-fps-off"}},
      {"all", mods({"sodium", "lithium", "dynamic-fps"}), perf_mod_findings, {}},
      {"no record", [](auto&) {}, perf_mod_findings, {}},
  };
  for (const auto& c : cases) check(c);
}

TEST(ShaderGpuMemoryModRules, GroupsRunInOrder) {
  // The inputs make several groups speak, while shadow distance and GPU preference have nothing to
  // report. A change of order here reaches the user, because the run keeps emission order among
  // findings of equal severity.
  DiagnosisInputs in = base();
  in.video.enable_vsync = true;
  in.video.max_fps = 144;
  in.refresh_hz = 144;
  in.adaptive_sync_on = false;
  in.meta = meta_with({"sodium", "lithium"});
  in.renderer = instance::RendererPreference::opengl;
  EXPECT_EQ(ids(apply_rules(in)),
            (std::vector<std::string>{"vsync-on", "fps-cap-beat", "vrr-off", "renderer", "memory", "dynamic-fps-off"}));
}
