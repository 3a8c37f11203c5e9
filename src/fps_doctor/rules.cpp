/*
 * Turns one set of readings, DiagnosisInputs, into findings with a severity, an explanation and
 * often a suggested step. apply_rules calls the rule groups in a fixed order, and each appends to
 * the same vector without looking at what earlier groups added. Readings are often optional: a
 * group that lacks one either adds nothing or uses wording without the figure. In the Vsync, frame
 * cap and memory groups the order of the tests is part of the rule, since the first match decides.
 */
#include "fps_doctor/rules.hpp"

#include <cmath>

#include <fmt/format.h>

#include "settings/account.hpp"

namespace fps_doctor {

namespace {

// A missing enable_shaders counts as off, and the name "(internal)" counts as no pack. A true
// result guarantees that shader_pack holds a value, which video_and_vsync_findings relies on when
// it dereferences it.
bool shader_pack_in_use(const IrisOptions& iris) {
  return iris.enable_shaders.value_or(false) && iris.shader_pack && !iris.shader_pack->empty() &&
         *iris.shader_pack != "(internal)";
}

// The next multiple of 10 strictly below the refresh rate: 144 gives 140 and 165 gives 160.
// Without the subtraction 60 would give 60, a cap right on the refresh rate, instead of 50.
std::uint32_t suggested_cap(std::uint32_t refresh) { return (refresh - 1) / 10 * 10; }
// Milliseconds per refresh: 144 Hz gives "6.94" and 60 Hz gives "16.67". The 1000.0 keeps this a
// floating-point division.
std::string frame_budget(std::uint32_t refresh) { return fmt::format("{:.2f}", 1000.0 / refresh); }

// Changes A to Z only and does not depend on the locale, so the bytes of non-ASCII characters in
// an adapter name pass through untouched.
std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// Adds at most one finding. A video struct with no field at all is treated as missing settings; if
// some other field is present but Vsync is absent, Vsync counts as off and the group stays silent.
void video_and_vsync_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  const VideoOptions& v = in.video;
  if (!v.graphics_preset && !v.max_fps && !v.render_distance && !v.enable_vsync) {
    out.push_back({"no-options", Severity::info, "This version has no saved video settings yet",
                   fmt::format("Minecraft {} is installed but has not written an options.txt, so there is nothing to "
                               "read about Vsync, frame cap or render distance.",
                               in.drop_id),
                   "Start the game once and leave the video settings screen — the file is written on exit."});
    return;
  }
  if (!v.enable_vsync.value_or(false)) return;
  const auto& hz = in.refresh_hz;
  // Tested before the general Vsync warning and ends the function, so a player with Vsync and a
  // shader pack gets the more specific finding instead of both.
  if (shader_pack_in_use(in.iris)) {
    // Stays empty when the refresh rate is unknown, so the sentence it is inserted into still
    // reads correctly without the bracketed figures.
    std::string budget = hz ? fmt::format(" ({} ms per frame at {} Hz)", frame_budget(*hz), *hz) : std::string();
    out.push_back(
        {"vsync-shader-trap", Severity::issue, "Vsync plus a shader pack — this is the stutter",
         fmt::format("Vsync is on and Iris is rendering {}. A shader pack pushes frame times right up to the display "
                     "budget{}, and double-buffered Vsync answers a single missed frame by dropping to half the refresh "
                     "rate. The result flips between the full and the half rate — measured on this exact combination "
                     "as a 66–145 fps swing on a 144 Hz panel. The average still looks fine, which is why it reads as "
                     "random stutter.",
                     *in.iris.shader_pack, budget),
         hz ? fmt::format("Turn Vsync off in Video Settings, then set Max Framerate to about {} (just under your {} Hz "
                          "display). Ostrel's Immersive preset already ships with Vsync off for this reason.",
                          suggested_cap(*hz), *hz)
            : std::string("Turn Vsync off in Video Settings and set Max Framerate a few frames below your display's "
                          "refresh rate. Ostrel's Immersive preset already ships with Vsync off for this reason.")});
    return;
  }
  // Vsync without a shader pack. The halved rate in the text is an integer division: 144 Hz shows
  // 72 fps and 165 Hz shows 82 fps.
  out.push_back(
      {"vsync-on", Severity::warn, "Vsync is on",
       hz ? fmt::format("This instance runs with Vsync enabled, so the game may present at most {} frames per second. "
                        "With double buffering, a single frame that misses the {} ms budget costs a whole refresh "
                        "interval — the frame rate then drops to half ({} fps) instead of to {} minus one.",
                        *hz, frame_budget(*hz), *hz / 2, *hz)
          : std::string("This instance runs with Vsync enabled. With double buffering, a single frame over the "
                        "display's budget costs a whole refresh interval, so the frame rate halves instead of dipping "
                        "slightly."),
       "Turn Vsync off in Video Settings and cap the frame rate just below your refresh rate instead — that keeps "
       "tearing away without the halving. Ostrel's Balanced preset does both for you."});
}

// Adds at most one finding. Without a saved cap there is nothing to judge, and without a refresh
// rate only the uncapped case can be reported, since the others compare the two.
void frame_cap_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  if (!in.video.max_fps) return;
  std::uint32_t cap = *in.video.max_fps;
  const auto& hz = in.refresh_hz;
  // 260 and above is treated as no cap. This has to come before the comparisons below: on a 144 Hz
  // display a value of 300 would otherwise be reported as a cap with headroom.
  if (cap > 259) {
    out.push_back({"fps-cap-unlimited", Severity::info, "Frame rate is uncapped",
                   "Max Framerate sits at Unlimited. That is the right setting for benchmarking, but in normal play it "
                   "keeps the GPU at full power for frames the display never shows, which raises temperatures and can "
                   "make frame pacing less even.",
                   hz ? fmt::format("If frames feel uneven, cap Max Framerate at about {} — just under your {} Hz "
                                    "display.",
                                    suggested_cap(*hz), *hz)
                      : std::string("If frames feel uneven, cap Max Framerate just below your display's refresh rate.")});
    return;
  }
  if (!hz) return;
  // Widened to 64 bits so that doubling the refresh rate below cannot wrap.
  std::uint64_t refresh = *hz;
  // With a 60 Hz display, caps from 60 to 119 land here, 120 to 259 count as headroom and 59 or
  // less is fine. At 144 Hz the doubled rate is 288, beyond the uncapped limit, so the headroom
  // case cannot occur there.
  if (cap >= refresh && cap < 2 * refresh) {
    out.push_back({"fps-cap-beat", Severity::warn, "Frame cap sits on top of the refresh rate",
                   fmt::format("Max Framerate is {} while the display runs at {} Hz. A limiter that close to the refresh "
                               "rate never lines up with it: the two clocks drift against each other, so every few "
                               "frames one arrives a fraction late and has to wait for the next scan. It shows up as a "
                               "regular hitch, not as a lower average.",
                               cap, refresh),
                   fmt::format("Set Max Framerate to {} (Video Settings → Max Framerate), or pick Ostrel's Balanced "
                               "preset — it rounds the cap down to the slider step below your refresh rate.",
                               suggested_cap(*hz))});
  } else if (cap >= 2 * refresh) {
    out.push_back({"fps-cap-headroom", Severity::info, "Frame cap is well above the refresh rate",
                   fmt::format("Max Framerate is {} on a {} Hz display. At more than double the refresh rate the "
                               "limiter is not the thing pacing your frames, so it cannot beat against the display.",
                               cap, refresh),
                   std::nullopt});
  } else {
    out.push_back({"fps-cap-ok", Severity::info, "Frame cap is below the refresh rate",
                   fmt::format("Max Framerate is {} on a {} Hz display. That is the shape Ostrel recommends — the "
                               "limiter stays clear of the display clock, so frames are paced by one timer instead of "
                               "two.",
                               cap, refresh),
                   std::nullopt});
  }
}

// Needs cap below refresh, because the beat is their unsigned difference and would wrap otherwise:
// 138 on 144 Hz gives about 6 Hz. adaptive_sync_findings rules out the other case before it calls
// this.
Finding vrr_cap_finding(std::uint32_t cap, std::uint32_t refresh) {
  return {"vrr-off-cap-under-refresh", Severity::warn, "Frame cap just under the refresh rate, but VRR is off",
          fmt::format("Max Framerate is {} on a fixed {} Hz display without adaptive sync. Each frame finishes "
                      "slightly out of phase with the panel: the tear line wanders through the image and pacing beats "
                      "at ~{} Hz.",
                      cap, refresh, refresh - cap),
          "Enable G-SYNC / adaptive sync in the driver if the display supports it — or cap well below the refresh "
          "rate (e.g. 120 on 143 Hz) so the beat disappears."};
}

// Adds exactly one finding once the adaptive sync state, the refresh rate and the cap are all
// known, and none if one of them is missing. An unknown sync state is therefore not reported as
// off.
void adaptive_sync_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  if (!in.adaptive_sync_on || !in.refresh_hz || !in.video.max_fps) return;
  std::uint32_t hz = *in.refresh_hz, cap = *in.video.max_fps;
  bool on = *in.adaptive_sync_on;
  auto off = [&] {
    return Finding{"vrr-off", Severity::info, "Adaptive sync (G-SYNC/VRR) is not active",
                   fmt::format("The driver reports adaptive sync disabled on the primary display ({} Hz). Not a "
                               "problem by itself — but frame caps near the refresh rate behave worse without it.",
                               hz),
                   std::nullopt};
  };
  auto active = [&](const std::string& extra) {
    return Finding{"vrr-active", Severity::info, "Adaptive sync (G-SYNC/VRR) is active",
                   fmt::format("The driver reports adaptive sync enabled on the primary display ({} Hz). Every "
                               "finished frame is shown immediately, so a frame cap slightly below the refresh rate is "
                               "the ideal setup{}.",
                               hz, extra),
                   std::nullopt};
  };
  // The sum is formed in 64 bits, since a cap near the 32-bit maximum would wrap and look like a
  // very low one.
  std::uint64_t cap_plus = std::uint64_t{cap} + 10;
  // Worked through for 144 Hz: a cap of 144 or more gives the plain active or off finding. From
  // 134 to 143 the cap is within 10 of the refresh rate, which earns the extra remark when sync is
  // on and the warning when it is off. At 133 the sum is 143, below 144, so the plain findings
  // apply again.
  if (cap >= hz) out.push_back(on ? active("") : off());
  else if (!on) out.push_back(cap_plus < hz ? off() : vrr_cap_finding(cap, hz));
  else out.push_back(active(cap_plus >= hz ? fmt::format(" — and Max Framerate {} is exactly that", cap) : std::string()));
}

void shadow_distance_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  // The saved distance matters only while a pack is rendering, so a value left over from disabled
  // shaders is ignored.
  if (!shader_pack_in_use(in.iris) || !in.iris.max_shadow_render_distance) return;
  std::uint64_t d = *in.iris.max_shadow_render_distance;
  // 12 chunks and less is reported as healthy, 13 to 23 as a warning and 24 or more as an issue. d
  // is 64 bits wide so that the conversion to blocks cannot wrap; 24 chunks are shown as 384
  // blocks.
  if (d >= 13) {
    out.push_back({"shadow-distance", d < 24 ? Severity::warn : Severity::issue, "Shader shadow distance is set high",
                   fmt::format("Iris draws the shadow map out to {} chunks ({} blocks). The shadow pass renders the "
                               "world a second time, so this one number can cost as much as your entire render "
                               "distance again. It is the setting behind the '70–90 fps with shaders' case Ostrel "
                               "diagnosed on this hardware class.",
                               d, d * 16),
                   "Open Ostrel's Video screen → Shaders → Shadow distance and set it to 8–12 chunks. It is the "
                   "biggest single shader lever and it changes almost nothing you can see."});
  } else {
    out.push_back({"shadow-distance-ok", Severity::info, "Shader shadow distance is in a healthy range",
                   fmt::format("Iris draws the shadow map out to {} chunks ({} blocks). Below about {} chunks the "
                               "second render pass stays affordable.",
                               d, d * 16, 12),
                   std::nullopt});
  }
}

// Adds at most one finding and needs instance metadata to say anything. A stored preference
// settles the matter, so the adapter list is looked at only when there is none.
void gpu_preference_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  if (!in.meta) return;
  if (in.gpu_preference) {
    const std::string& v = *in.gpu_preference;
    // Searches for the setting inside the stored text, so other entries around it do no harm. A
    // text with neither value is still reported, only in general words.
    const char* which = v.find("GpuPreference=2") != std::string::npos   ? "the high-performance GPU"
                        : v.find("GpuPreference=1") != std::string::npos ? "the power-saving GPU"
                                                                         : "an explicit preference";
    out.push_back({"gpu-preference-set", Severity::info, "Windows has a graphics preference for Ostrel's Java",
                   fmt::format("Windows is set to run Ostrel's javaw.exe with {}. Ostrel registered this on first "
                               "launch; a choice you make yourself in Windows graphics settings always wins over it.",
                               which),
                   std::nullopt});
    return;
  }
  // Counts different vendors, not adapters, so two cards of the same vendor do not make a hybrid
  // machine. Names are compared in lower case, and a name that matches none of the search words
  // adds nothing to the count.
  bool nvidia = false, amd = false, intel = false;
  for (const std::string& name : in.adapters) {
    std::string l = lower_ascii(name);
    nvidia = nvidia || l.find("nvidia") != std::string::npos;
    amd = amd || l.find("amd") != std::string::npos || l.find("radeon") != std::string::npos;
    intel = intel || l.find("intel") != std::string::npos;
  }
  if (int(nvidia) + int(amd) + int(intel) < 2) return;
  std::string names;
  // Lists the adapters as they were reported, including those whose vendor was not recognised
  // above.
  for (const std::string& name : in.adapters) names += (names.empty() ? "" : ", ") + name;
  out.push_back({"gpu-preference-missing", Severity::warn, "No graphics preference registered on a hybrid GPU machine",
                 fmt::format("This PC has more than one graphics adapter ({}) and Windows has no per-app preference "
                             "stored for Ostrel's Java. Without one, Windows may quietly run the game on the "
                             "power-saving chip — vanilla still flies there, so it only becomes visible when a shader "
                             "pack collapses to double digits while the fast card idles.",
                             names),
                 "Press Play once — Ostrel registers the high-performance GPU for its own javaw.exe at launch. To set "
                 "it by hand: Windows Settings → System → Display → Graphics → Add desktop app → pick Ostrel's "
                 "javaw.exe → Options → High performance."});
}

// Adds one info finding that tells the reader how far the frame findings apply to the chosen
// renderer. The Vulkan text speaks of Vsync findings above, so this group has to run after
// video_and_vsync_findings.
void renderer_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  using instance::RendererPreference;
  switch (in.renderer) {
    case RendererPreference::default_:
      out.push_back({"renderer", Severity::info, "Renderer preference: OpenGL first",
                     "This instance is set to 'default', which means the game tries OpenGL first and only falls back "
                     "to Vulkan if that fails. The frame findings in this report assume the OpenGL frame path — Vsync "
                     "halving in particular is an OpenGL-shaped behavior.",
                     std::nullopt});
      break;
    case RendererPreference::opengl:
      out.push_back({"renderer", Severity::info, "Renderer preference: OpenGL",
                     "This instance is pinned to OpenGL. The frame findings in this report assume that path.",
                     std::nullopt});
      break;
    case RendererPreference::vulkan:
      out.push_back({"renderer", Severity::info, "Renderer preference: Vulkan",
                     "This instance asks for Vulkan first. Vulkan presents frames differently from OpenGL, so the "
                     "classic Vsync halving explanation does not necessarily apply to this session — treat Vsync "
                     "findings above as a lead, not a verdict.",
                     std::nullopt});
      break;
    // No stored choice, so there is nothing to put the other findings in context with. The switch
    // has no default, so a new enumerator adds no finding until it gets its own case.
    case RendererPreference::unset: break;
  }
}

// Adds exactly one finding for any input. With an account id the settings resolved for that
// account are judged, otherwise the general ones.
void memory_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  settings::Settings s = in.account_id ? settings::settings_for_account(in.settings, *in.account_id) : in.settings;
  std::uint64_t ram = in.total_ram_mib;
  // A ceiling set by the user wins. Otherwise RAM up to 8192 MiB gives 2048, up to 12288 gives
  // 3072 and more gives 4096. An unknown RAM figure of 0 falls into the first step and gives 2048.
  std::uint64_t heap = s.memory_mib ? *s.memory_mib : ram <= 8192 ? 2048 : ram <= 12288 ? 3072 : 4096;
  const char* label = s.memory_mib ? "You set" : "Ostrel picked";
  // Rounded to whole GiB for the text only, so 16280 MiB is shown as 16; the comparisons use the
  // exact MiB figure.
  std::string gib = fmt::format("{}", static_cast<long long>(std::nearbyint(static_cast<double>(ram) / 1024.0)));
  // An unknown RAM figure (0) is no reason to call any ceiling too large: the comparisons with
  // it are skipped and the reply says it is unknown.
  if (ram != 0 && 2 * heap > ram) {
    // Exactly half is still allowed: 4096 of 8192 MiB passes, 4097 does not. This test comes
    // first, so a heap of 1024 MiB on a machine with 1536 MiB is called too large, not too small.
    out.push_back({"memory-too-large", Severity::warn, "The memory ceiling is a large share of this PC's RAM",
                   fmt::format("{} {} MiB of heap on a machine with {} GiB of RAM. Once the game plus Windows exceeds "
                               "physical memory, Windows starts paging — and a page fault inside a frame is a far "
                               "bigger hitch than any garbage collection.",
                               label, heap, gib),
                   "Set Memory back to Auto (Settings → Performance), or to at most half of your system RAM."});
  } else if (heap < 2048) {
    // The automatic choice is at least 2048 MiB, so only a value set by the user gets here.
    out.push_back({"memory-too-small", Severity::warn, "The memory ceiling is low for a modded game",
                   fmt::format("{} {} MiB of heap. Ostrel's mod set plus a shader pack works this tight ceiling hard, "
                               "so the collector runs constantly and steals time from the render thread.",
                               label, heap),
                   "Set Memory to Auto or 4 GB in Settings → Performance, then restart the game."});
  } else if (heap >= 8192) {
    // Reached when the heap is 8192 MiB or more yet within half of the RAM, or when the RAM is
    // unknown. On a machine with 16384 MiB, 8192 passes the first test and ends up here.
    out.push_back({"memory-oversized", Severity::warn, "More heap than Minecraft can use",
                   fmt::format("{} {} MiB of heap. Minecraft does not go faster with a bigger heap — past roughly 4 GiB "
                               "the extra space only makes each collection cycle take longer to walk.",
                               label, heap),
                   "Set Memory back to Auto (Settings → Performance) unless a specific mod asked for more."});
  } else if (ram == 0) {
    // The heap lies between 2048 and 8191 MiB here. The separate text keeps the report from
    // showing 0 GiB of RAM as if it had been measured.
    out.push_back({"memory", Severity::info, "Memory ceiling fits this machine",
                   fmt::format("{} {} MiB of heap. This PC's total RAM could not be read, so the ceiling was not "
                               "compared with it — on its own it is enough for Ostrel's mod set with a shader pack, and "
                               "small enough that collections stay short.",
                               label, heap),
                   std::nullopt});
  } else {
    out.push_back({"memory", Severity::info, "Memory ceiling fits this machine",
                   fmt::format("{} {} MiB of heap on a machine with {} GiB of RAM — enough for Ostrel's mod set with a "
                               "shader pack, and small enough that collections stay short.",
                               label, heap, gib),
                   std::nullopt});
  }
}

void perf_mod_findings(const DiagnosisInputs& in, std::vector<Finding>& out) {
  if (!in.meta) return;
  // Slugs must match exactly. Presence in the metadata's list is what counts here; nothing is
  // looked up on disk.
  auto has = [&](std::string_view slug) {
    for (const auto& m : in.meta->installed_mods)
      if (m.slug == slug) return true;
    return false;
  };
  std::string missing;
  // Collects the absent mods into one finding, so the text names "sodium", "lithium" or "sodium
  // and lithium".
  for (const char* slug : {"sodium", "lithium"})
    if (!has(slug)) missing += (missing.empty() ? "" : " and ") + std::string(slug);
  if (!missing.empty())
    out.push_back({"perf-mods-missing", Severity::issue, "A core performance mod is not installed",
                   fmt::format("This instance is missing {}. These are not optional extras — Ostrel's whole frame "
                               "budget assumes the rewritten renderer and the optimized game logic they provide.",
                               missing),
                   "Press Play once: setup reinstalls the required mod set for this version automatically."});
  // Checked independently of the required mods, so both findings can appear together. It is rated
  // info because the mod has no effect during play.
  if (!has("dynamic-fps"))
    out.push_back({"dynamic-fps-off", Severity::info, "Dynamic FPS is off",
                   "Dynamic FPS is not installed in this instance. It only changes what happens while the game window "
                   "is in the background, where it cuts the frame rate to give the rest of the PC room — it has no "
                   "effect while you are playing.",
                   "Turn it on in the Mods tab if you often alt-tab out of the game."});
}

std::vector<Finding> apply_rules(const DiagnosisInputs& in) {
  std::vector<Finding> out;
  // The order of this list is the order of the findings; they are not sorted by severity. The list
  // deduces one function pointer type, so a new group needs the same parameters and return type as
  // the others.
  for (auto group : {video_and_vsync_findings, frame_cap_findings, adaptive_sync_findings, shadow_distance_findings,
                     gpu_preference_findings, renderer_findings, memory_findings, perf_mod_findings})
    group(in, out);
  return out;
}

// apply_rules does not produce this one, so a caller has to choose it. Running the rules without
// an instance would still report on memory, because memory_findings does not ask for metadata.
Finding no_instance_finding() {
  return {"no-instance", Severity::info, "Nothing to diagnose yet",
          "No Minecraft version has finished installing, so there are no settings and no session to look at.",
          "Press Play once. After the first launch the diagnosis has real data to work with."};
}

}  // namespace fps_doctor
