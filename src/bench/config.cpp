/*
 * Moves one side's benchmark settings between JSON and the record through its field table, and
 * derives the save's name from the mods profile, with an unset profile meaning the plain world.
 */
#include "bench/config.hpp"

namespace bench {

lib::Result<BenchConfig> read_config(const util::json::Value& v) {
  BenchConfig c;
  OSTREL_CHECK(util::record::read(v, c));
  return c;
}

lib::Result<BenchConfig> parse_config(std::string_view text) { return util::record::parse<BenchConfig>(text); }

util::json::Json config_json(const BenchConfig& c) { return util::record::write(c); }

std::string bench_world_name(const BenchConfig& c) {
  return c.mods_profile && *c.mods_profile == "gauntlet" ? "ostrel-gauntlet" : "ostrel-bench";
}

}  // namespace bench
