// The five newest benchmark results, newest first, in bench-history.json in the data folder.
// Read leniently (any fault is an empty history) and saved best-effort, atomically.
#pragma once
#include <filesystem>
#include <vector>

#include "bench/records.hpp"

namespace bench {

inline constexpr std::size_t history_cap = 5;

std::filesystem::path history_path();

// The stored results in file order; empty on any fault, with no message.
std::vector<BenchReport> deserialize_bench_report();
std::vector<BenchReport> read_history(const std::filesystem::path& file);

// Puts the report first, keeps the five newest and rewrites the file through a temp file and a
// rename, so a write cut short leaves the previous history. Failures are ignored.
void serialize_result(const BenchReport& report);
void add_to_history(const std::filesystem::path& file, const BenchReport& report);

// The compact JSON array of the results (the reply of the history command).
std::string history_reply(const std::vector<BenchReport>& reports);

}  // namespace bench
