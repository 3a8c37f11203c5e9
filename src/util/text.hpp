// Small text and file helpers: UTF-8 checks, trimming, bounded reads of regular files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util {

bool valid_utf8(std::string_view s);
// The bytes as UTF-8 text, each byte that does not start a valid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);
// The bytes as UTF-8 text, each maximal invalid part (a broken or cut sequence as far as its
// bytes could still have been valid) replaced by one U+FFFD: "\xE2\x82" is one replacement.
std::string lossy_utf8_maximal(std::string_view bytes);
// Decodes the code point at `pos` and moves `pos` past it; a maximal invalid part yields U+FFFD
// (at least one byte is consumed).
char32_t next_code_point(std::string_view s, std::size_t& pos);
// Whether `c` has the Unicode White_Space property.
bool is_unicode_space(char32_t c);
// Removes leading and trailing white space (the Unicode White_Space characters, UTF-8 encoded).
std::string_view trim_unicode_space(std::string_view s);
// The pieces of `s` between runs of Unicode white space (no empty pieces); views into `s`.
std::vector<std::string_view> split_unicode_space(std::string_view s);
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
