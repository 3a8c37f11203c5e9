// The checks a side passes before anything of the player's is touched, and the short text that
// names a side without a label.
#pragma once
#include <filesystem>
#include <string>

#include "bench/config.hpp"

namespace bench {

lib::Status validate_config(const std::filesystem::path& game_dir, const BenchConfig& config);
lib::Status check_same_world(const BenchConfig& a, const BenchConfig& b);
std::string describe_settings(const BenchConfig& config);

}  // namespace bench
