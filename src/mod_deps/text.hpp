// Small text routines of the mod metadata readers: UTF-8 decoding with replacement and the
// Unicode white-space test that version and requirement texts are trimmed and split by.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mod_deps {

// Decodes one code point at `pos` and advances it; an invalid sequence yields U+FFFD and skips
// the shortest invalid prefix (at least one byte).
char32_t next_code_point(std::string_view text, std::size_t& pos);
// Appends a code point as UTF-8.
void append_utf8(std::string& out, char32_t cp);
// `bytes` as valid UTF-8, each invalid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);
// White space by the Unicode White_Space property.
bool is_unicode_space(char32_t cp);
// `text` without leading and trailing Unicode white space.
std::string_view trim_unicode(std::string_view text);
// The pieces of `text` between runs of Unicode white space (no empty pieces).
std::vector<std::string_view> split_unicode_space(std::string_view text);

}  // namespace mod_deps
