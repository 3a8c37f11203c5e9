// One side of an A/B benchmark: a label and 28 optional settings. An absent setting leaves the
// player's value alone; the record only reads, writes and compares.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "util/record.hpp"

namespace bench {

struct BenchConfig {
  std::string label;
  std::optional<bool> shaders;
  std::optional<std::string> shader_pack;
  std::optional<std::uint32_t> shadow_distance;
  std::optional<std::string> shader_preset;
  std::optional<bool> vsync;
  std::optional<std::uint32_t> max_fps;
  std::optional<std::uint32_t> render_distance;
  std::optional<bool> perf_tweaks;
  std::optional<bool> shadow_rz;
  std::optional<bool> render_state_pool;
  std::optional<bool> shadow_anim_skip;
  std::optional<bool> render_scale;
  std::optional<bool> shadow_governor;
  std::optional<bool> chunk_clone_cache;
  std::optional<bool> cull_tree_slack;
  std::optional<bool> chunk_submit_budget;
  std::optional<bool> chunk_rebuild_dedup;
  std::optional<bool> chunk_event_budget;
  std::optional<bool> packet_budget;
  std::optional<bool> ostrel_adaptive;
  std::optional<std::uint32_t> adaptive_target_fps;
  std::optional<bool> ostrel_entity_cull;
  std::optional<bool> terrain_spike;
  std::optional<bool> terrain_multi_draw;
  std::optional<std::string> scene;
  std::optional<std::string> mods_profile;
  std::optional<bool> fullscreen;
  std::optional<std::string> settings_profile;
  bool operator==(const BenchConfig&) const = default;
};

constexpr auto record_table(const BenchConfig*) {
  using util::record::field;
  using C = BenchConfig;
  return util::record::table<C>(
      "BenchConfig", field("label", &C::label), field("shaders", &C::shaders), field("shader_pack", &C::shader_pack),
      field("shadow_distance", &C::shadow_distance), field("shader_preset", &C::shader_preset),
      field("vsync", &C::vsync), field("max_fps", &C::max_fps), field("render_distance", &C::render_distance),
      field("perf_tweaks", &C::perf_tweaks), field("shadow_rz", &C::shadow_rz),
      field("render_state_pool", &C::render_state_pool), field("shadow_anim_skip", &C::shadow_anim_skip),
      field("render_scale", &C::render_scale), field("shadow_governor", &C::shadow_governor),
      field("chunk_clone_cache", &C::chunk_clone_cache), field("cull_tree_slack", &C::cull_tree_slack),
      field("chunk_submit_budget", &C::chunk_submit_budget), field("chunk_rebuild_dedup", &C::chunk_rebuild_dedup),
      field("chunk_event_budget", &C::chunk_event_budget), field("packet_budget", &C::packet_budget),
      field("ostrel_adaptive", &C::ostrel_adaptive), field("adaptive_target_fps", &C::adaptive_target_fps),
      field("ostrel_entity_cull", &C::ostrel_entity_cull), field("terrain_spike", &C::terrain_spike),
      field("terrain_multi_draw", &C::terrain_multi_draw), field("scene", &C::scene),
      field("mods_profile", &C::mods_profile), field("fullscreen", &C::fullscreen),
      field("settings_profile", &C::settings_profile));
}

// The strict reader (a JSON object; unknown keys skipped, a repeated key refused) and the writer
// (all 29 keys in order, absent ones as null).
lib::Result<BenchConfig> read_config(const util::json::Value& v);
lib::Result<BenchConfig> parse_config(std::string_view text);
util::json::Json config_json(const BenchConfig& c);

// "ostrel-gauntlet" for the gauntlet mods profile (exact bytes), otherwise "ostrel-bench".
std::string bench_world_name(const BenchConfig& c);

}  // namespace bench
