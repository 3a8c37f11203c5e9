/*
 * Checks one side of a benchmark against the ranges, names and installed files it depends on,
 * compares the worlds two sides would run in, and puts a side's settings into a short text.
 * validate_config goes setting by setting and returns at the first refusal, so a caller learns of
 * one problem at a time. An unset setting is skipped rather than given a default. Settings whose
 * needs depend on the game folder are checked against its contents.
 */
#include "bench/validate.hpp"

#include <system_error>

#include <fmt/format.h>

#include "bench/mods_folders.hpp"
#include "bench/settings_files.hpp"
#include "paths/safe_name.hpp"

namespace bench {

namespace {

constexpr const char* scenes[] = {"default", "hard", "armored", "journey", "occluded"};
// This list only fills the message; validate_config compares the two names itself, so a new
// profile needs a branch there as well as an entry here.
constexpr const char* settings_profiles[] = {"template", "player"};
constexpr const char* mods_profiles[] = {"full", "vanilla_plus_bench", "gauntlet"};

// N is deduced from the array, so an added scene reaches both the check and the message with no
// count to update. The match is exact, including case.
template <std::size_t N>
bool one_of(const std::string& v, const char* const (&list)[N]) {
  for (const char* w : list)
    if (v == w) return true;
  return false;
}

template <std::size_t N>
std::string joined(const char* const (&list)[N]) {
  return fmt::format("{}", fmt::join(list, ", "));
}

lib::Status refuse(std::string sentence) { return lib::fail(lib::CommandError::state(std::move(sentence))); }

}  // namespace

lib::Status validate_config(const std::filesystem::path& game_dir, const BenchConfig& c) {
  if (c.render_distance && (*c.render_distance < 2 || *c.render_distance > 32))
    return refuse(fmt::format("Render distance {} is outside the 2\u201332 chunks the game accepts", *c.render_distance));
  if (c.max_fps && (*c.max_fps < 10 || *c.max_fps > 260))
    return refuse(fmt::format("Max framerate {} is outside the 10\u2013260 the game accepts", *c.max_fps));
  if (c.adaptive_target_fps && (*c.adaptive_target_fps < 20 || *c.adaptive_target_fps > 480))
    return refuse(fmt::format("Adaptive target {} fps is outside the 20\u2013480 the governor accepts",
                              *c.adaptive_target_fps));
  if (c.shadow_distance && *c.shadow_distance > 32)
    return refuse(fmt::format("Shadow distance {} is above Iris' maximum of 32 chunks", *c.shadow_distance));
  if (c.shader_pack) {
    // The name is checked before it is joined to the shaderpacks path, so a string that
    // is_safe_name rejects does not reach the lookup below.
    if (!paths::is_safe_name(*c.shader_pack)) return refuse(fmt::format("'{}' is not a shader pack name", *c.shader_pack));
    std::error_code ec;
    // With the error_code overload a failed lookup returns false instead of throwing, so a pack
    // that cannot be looked up is refused as not installed.
    if (!std::filesystem::exists(game_dir / "shaderpacks" / *c.shader_pack, ec))
      return refuse(fmt::format("Shader pack '{}' is not installed in this version", *c.shader_pack));
  }
  if (c.shader_preset) {
    auto pack = preset_shader_pack(game_dir, c);
    if (!pack)
      return refuse(fmt::format(
          "The '{}' shader preset needs an active shader pack, and config/iris.properties names none", *c.shader_preset));
    OSTREL_TRY(auto lines, shader_preset_lines(*c.shader_preset, *pack));
    (void)lines;  // only the check counts here
  }
  if (c.scene && !one_of(*c.scene, scenes))
    return refuse(fmt::format("'{}' is not a benchmark scene \u2014 pick one of {}", *c.scene, joined(scenes)));
  if (c.settings_profile) {
    if (*c.settings_profile == "player") {
      if (!newest_account_dir(game_dir))
        return refuse("The player settings profile needs at least one account dir with an options.txt");
    } else if (*c.settings_profile != "template") {
      return refuse(fmt::format("'{}' is not a settings profile \u2014 pick one of {}", *c.settings_profile,
                                joined(settings_profiles)));
    }
  }
  if (c.mods_profile) {
    // The two names with conditions of their own come first. Of the listed names only full gets as
    // far as one_of, which lets it through and turns unknown names away.
    if (*c.mods_profile == "gauntlet") {
      // Refused here, before anything of the player's is touched, while its pins cannot be checked.
      OSTREL_TRY(auto downloads, gauntlet_downloads({}));
      (void)downloads;
    } else if (*c.mods_profile == "vanilla_plus_bench") {
      // An unset shaders value compares unequal to true, so unset and off both pass. A named pack
      // is refused even with shaders off.
      if (c.shaders == true || c.shader_pack)
        return refuse("The vanilla_plus_bench profile has no Iris \u2014 shaders cannot be part of that side");
    } else if (!one_of(*c.mods_profile, mods_profiles)) {
      return refuse(
          fmt::format("'{}' is not a mods profile \u2014 pick one of {}", *c.mods_profile, joined(mods_profiles)));
    }
  }
  return {};
}

lib::Status check_same_world(const BenchConfig& a, const BenchConfig& b) {
  // The derived world names are compared, not the profiles, so two different profiles that share a
  // world are accepted.
  std::string wa = bench_world_name(a), wb = bench_world_name(b);
  if (wa == wb) return {};
  return refuse(fmt::format(
      "These two sides would run in different worlds ('{}' and '{}') \u2014 the gauntlet profile loads Terralith and "
      "Tectonic, which change terrain generation, so it gets its own save. Put both sides on the gauntlet profile, "
      "or neither.",
      wa, wb));
}

std::string describe_settings(const BenchConfig& c) {
  BenchConfig bare;
  // The label is copied so that it cannot make the two differ: a side with nothing but a label
  // still reads as current settings.
  bare.label = c.label;
  if (c == bare) return "Current settings";
  std::vector<std::string> parts;
  auto on = [](bool v) { return v ? "on" : "off"; };
  // An unset switch adds nothing, while one set to false does. Shaders on, vsync off and a cap of
  // 120 give "shaders on, vsync off, 120 fps cap".
  auto sw = [&](const std::optional<bool>& v, const char* name) {
    if (v) parts.push_back(fmt::format("{} {}", name, on(*v)));
  };
  if (c.shader_pack) {
    // The view is shortened without changing c.shader_pack. The suffix is removed as often as it
    // occurs, so "a.zip.zip" becomes "a".
    std::string_view name = *c.shader_pack;
    while (name.ends_with(".zip")) name.remove_suffix(4);
    parts.emplace_back(name);
  }
  sw(c.shaders, "shaders");
  if (c.shadow_distance) parts.push_back(fmt::format("shadows {}", *c.shadow_distance));
  sw(c.vsync, "vsync");
  if (c.max_fps) parts.push_back(fmt::format("{} fps cap", *c.max_fps));
  if (c.render_distance) parts.push_back(fmt::format("{} chunks", *c.render_distance));
  sw(c.perf_tweaks, "perf tweaks");
  sw(c.render_state_pool, "state pool");
  sw(c.shadow_anim_skip, "anim skip");
  sw(c.render_scale, "render scale");
  sw(c.shadow_governor, "governor");
  sw(c.chunk_clone_cache, "clone cache");
  sw(c.cull_tree_slack, "cull slack");
  sw(c.chunk_submit_budget, "submit budget");
  sw(c.chunk_rebuild_dedup, "rebuild dedup");
  sw(c.chunk_event_budget, "event budget");
  sw(c.packet_budget, "packet budget");
  sw(c.ostrel_adaptive, "adaptive");
  if (c.adaptive_target_fps) parts.push_back(fmt::format("target {} fps", *c.adaptive_target_fps));
  sw(c.ostrel_entity_cull, "entity cull");
  if (c.terrain_spike) parts.push_back(fmt::format("terrain path {}", *c.terrain_spike ? "ostrel" : "vanilla"));
  sw(c.terrain_multi_draw, "multi-draw");
  if (c.scene) parts.push_back(fmt::format("{} scene", *c.scene));
  if (c.mods_profile == "gauntlet") parts.emplace_back("gauntlet");
  return fmt::format("{}", fmt::join(parts, ", "));
}

}  // namespace bench
