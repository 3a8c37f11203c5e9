// Small text and file helpers: UTF-8 checks, trimming, bounded reads of regular files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace util {

bool valid_utf8(std::string_view s);
// The bytes as UTF-8 text, each invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);
// Removes leading and trailing white space (the Unicode White_Space characters, UTF-8 encoded).
std::string_view trim_unicode_space(std::string_view s);
// Removes every leading and every trailing '"' (quotes inside stay); a view into `s`.
std::string_view trim_double_quotes(std::string_view s);
// Reads a regular file of at most `cap` bytes. The file is opened non-blocking and checked with
// fstat, so a FIFO or device under that name is never waited on. Nothing on any fault.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::uint64_t cap);

// `text` without leading and trailing ASCII white space (space, tab, CR, LF, FF, VT).
std::string_view trim_ascii(std::string_view text);
// `text` with the ASCII letters A-Z lowered; every other byte as it is.
std::string ascii_lower(std::string_view text);
// Whether `a` and `b` are equal when ASCII letters are compared without case.
bool equals_ascii_nocase(std::string_view a, std::string_view b);

}  // namespace util
