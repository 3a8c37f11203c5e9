// Paths and file helpers of the analytics module.
#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics.hpp"

namespace analytics::detail {

// Paths under the data folder.
std::filesystem::path queue_path();
std::filesystem::path id_path();

// The queue file's text without its lines that are not UTF-8; nothing when it cannot be read.
std::optional<std::string> read_queue_file();
// The same, empty when the file is missing or unreadable.
std::string read_queue_text();
bool is_utf8(std::string_view s);

}  // namespace analytics::detail
