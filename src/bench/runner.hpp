// The A/B benchmark: both sides run through the same launch path as Play, with the in-game mod
// in its measuring mode, the player's settings backed up before and put back after, and the
// comparison kept in the history.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/config.hpp"
#include "bench/records.hpp"
#include "commands/command_row.hpp"
#include "core/runtime.hpp"

namespace lib {
struct AppState;
}

namespace bench {

inline constexpr std::uint32_t warmup_secs = 25;

// "measureSecs" clamped to 20..300; 60 when absent.
std::uint32_t clamp_measure_secs(std::optional<std::uint32_t> requested);

// The benchmark properties of one side, in the order the game reads them.
std::vector<std::string> bench_properties(const std::string& side, const BenchConfig& config, std::uint32_t measure,
                                          std::uint32_t warmup, const std::optional<std::string>& mods_folder);

// Seconds a side waits for its game: the measuring and warm-up time plus seven minutes.
std::uint32_t side_limit_secs(std::uint32_t measure, std::uint32_t warmup);

lib::Task<lib::Result<BenchReport>> run_ab_benchmark(lib::AppState& state, BenchConfig a, BenchConfig b,
                                                     std::optional<std::string> drop_id,
                                                     std::optional<std::string> tier,
                                                     std::optional<std::uint32_t> measure_secs);

std::vector<lib::CommandRow> runner_command_rows();

}  // namespace bench
