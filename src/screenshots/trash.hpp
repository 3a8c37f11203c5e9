// Moving screenshots to the desktop's trash (the freedesktop.org Trash layout under
// $XDG_DATA_HOME/Trash: the file in files/, its origin and date in info/<name>.trashinfo).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace screenshots {

// Checks every path, then every folder again, before the first move; a path given twice is moved
// once. Answers the number of paths in the request.
lib::Result<std::uint64_t> delete_to_trash(const std::vector<std::string>& paths);

// "file:" URL path encoding of the .trashinfo Path key: every byte but unreserved ones and '/'.
std::string trash_path_encode(std::string_view path);

}  // namespace screenshots
