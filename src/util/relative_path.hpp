// Relative paths taken from downloaded documents (runtime file paths, library paths).
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace util {

// Splits on both '/' and '\' and drops empty and "." components. Nothing when the path has a
// root (a leading separator, which also covers UNC, device and verbatim forms), a drive
// ("C:" or "C:name" first), or a ".." component, and when no component is left ("", ".", "./"),
// which would name the base folder itself.
std::optional<std::vector<std::string_view>> split_relative_path(std::string_view path);

// `base` joined with the components of a relative path; nothing when the path is refused above.
std::optional<std::filesystem::path> join_relative(const std::filesystem::path& base, std::string_view path);

}  // namespace util
