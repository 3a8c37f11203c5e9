#include <gtest/gtest.h>

#include <string>

#include "paths/drop_id.hpp"
#include "paths/safe_name.hpp"

namespace {

std::string repeat(std::string_view unit, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.append(unit);
  return s;
}

}  // namespace

TEST(SafeName, TableOfCases) {
  const std::string three_byte = "\xE2\x82\xAC";  // U+20AC, 3 bytes in UTF-8
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {
      // Length in bytes.
      {"", false},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {repeat(three_byte, 85), true},   // 255 bytes
      {repeat(three_byte, 86), false},  // 258 bytes
      // Dots.
      {".", false},
      {"..", false},
      {"...", false},
      {".minecraft", true},
      {"a..b", true},
      {" name", true},
      // Separators and control characters.
      {"a/b", false},
      {"a\\b", false},
      {"C:", false},
      {"a:b", false},
      {std::string("a\0b", 3), false},
      {"a\tb", false},
      {"a\x7f" "b", false},
      {"a\xC2\x85" "b", false},  // U+0085
      {"a\xC2\x9F" "b", false},  // U+009F
      {"a\xC2\xA0" "b", true},   // U+00A0 is not a control character
      // The end.
      {"name ", false},
      {"name.", false},
      {"name\xE3\x80\x80", true},  // ends in U+3000: only a final space or dot byte counts
      // Reserved device names.
      {"con", false},
      {"Con", false},
      {"CON.txt", false},
      {"con.tar.gz", false},
      {"nul .log", false},
      {"NUL\xC2\xA0.txt", false},
      {"COM0", false},
      {"com9.log", false},
      {"LPT5", false},
      {"prn", false},
      {"aux.json", false},
      {"CONSOLE", true},
      {"CON1", true},
      {"COM10", true},
      {"COMX", true},
      {"LPT", true},
      {"a.con", true},
      {" con", true},
      {"COM\xC2\xB9", true},  // a superscript digit is not an ASCII digit
      // Characters Windows refuses elsewhere pass this test.
      {"a<b>", true},
      {"what?", true},
      // Not UTF-8.
      {"a\xFF" "b", false},
      {"\xC0\xAF", false},  // overlong '/'
      // Everyday names.
      {"26.1", true},
      {"fabric-api-0.119.0+1.21.5.jar", true},
      {"0f1e2d3c4b5a69788796a5b4c3d2e1f0", true},
  };
  for (const auto& c : cases) EXPECT_EQ(paths::is_safe_name(c.name), c.safe) << "name: \"" << c.name << "\"";
}

TEST(DropId, OnlyPlainVersionIdsPass) {
  struct Case {
    std::string text;
    bool passes;
  } cases[] = {
      {"26.1", true},
      {"26.1.2", true},
      {"26.2-snapshot-1", true},
      {"1.21.5+build_3", true},
      {std::string(64, '1'), true},
      {std::string(65, '1'), false},
      {"", false},
      // What would change an address or a path.
      {"26.1\"],[\"x", false},
      {"a/b", false},
      {"a\\b", false},
      {"26 1", false},
      {"26.1?x=1", false},
      {"26.1#", false},
      {"caf\xC3\xA9", false},
      // Allowed letters that still make no safe folder name.
      {".", false},
      {"..", false},
      {"26.", false},
      {"CON", false},
      {"nul.1", false},
  };
  for (const Case& c : cases) {
    auto id = paths::DropId::check(c.text);
    EXPECT_EQ(id.has_value(), c.passes) << c.text;
    if (id) EXPECT_EQ(id->str(), c.text);
  }
}
