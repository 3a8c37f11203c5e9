// Paths and file helpers of the analytics module.
#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/analytics.hpp"

namespace analytics::detail {

// Paths under the data folder.
std::filesystem::path queue_path();
std::filesystem::path id_path();

// The queue file's text (empty when missing, unreadable or not UTF-8).
std::string read_queue_text();
bool is_utf8(std::string_view s);

}  // namespace analytics::detail
