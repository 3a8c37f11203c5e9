// The benchmark's commands: its options scan and its history.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/records.hpp"
#include "commands/command_row.hpp"
#include "core/runtime.hpp"
#include "util/json.hpp"

namespace bench {

// What the panel needs before a test: the drop, whether a game runs, its shader packs, its
// present video settings and whether the benchmark world exists. Reads only; blocking.
util::json::Json scan_options(const std::optional<std::string>& drop_id, bool game_running);

// Whether saves/<world>/level.dat exists in the game folder.
bool world_exists(const std::filesystem::path& game_dir, const std::string& world);

// Runs `read` (the history reader) on the blocking pool. A read that ends abnormally rejects with
// "Benchmark history read failed: {}" and what went wrong.
lib::Task<lib::Result<std::vector<BenchReport>>> read_history_job(std::function<std::vector<BenchReport>()> read);

// The strict reader of a side's configuration argument (configA, configB).
lib::RecordRead read_record_bench_config(const util::json::Value& v);

std::vector<lib::CommandRow> command_rows();

}  // namespace bench
