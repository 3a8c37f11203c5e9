// Writes one side's settings into the game folder's own settings files before its game starts.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "bench/config.hpp"

namespace bench {

// The side's settings written in place (the driver's backup puts them back); one sentence per
// thing applied. A settings file that exists but cannot be read as text is never rewritten: the
// side stops instead.
lib::Result<std::vector<std::string>> apply_bench_settings(const std::filesystem::path& game_dir,
                                                           const BenchConfig& config);

}  // namespace bench
