// The shared text helpers: ASCII trim and case, percent and form coding.
#include <gtest/gtest.h>

#include "util/text.hpp"
#include "util/url.hpp"

namespace {

TEST(TextHelpers, AsciiTrimAndCase) {
  struct Case {
    std::string in, trimmed, lowered;
  };
  const Case cases[] = {
      {"", "", ""},
      {" \t\r\n\f\v", "", " \t\r\n\f\v"},
      {"  Keep-Alive\r", "Keep-Alive", "  keep-alive\r"},
      {"a b", "a b", "a b"},
      {"\xC3\x89T\xC3\x89", "\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\x89"},  // only ASCII letters change
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},  // no-break space is not ASCII space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::trim_ascii(c.in), c.trimmed) << c.in;
    EXPECT_EQ(util::ascii_lower(c.in), c.lowered) << c.in;
  }
  EXPECT_TRUE(util::equals_ascii_nocase("Mods.JAR", "mods.jar"));
  EXPECT_FALSE(util::equals_ascii_nocase("mods.jar", "mods.ja"));
  EXPECT_FALSE(util::equals_ascii_nocase("\xC3\x89", "\xC3\xA9"));
}

TEST(TextHelpers, PercentAndFormCoding) {
  struct Case {
    std::string in, percent, form;
  };
  const Case cases[] = {
      {"", "", ""},
      {"a-b_c.d~e", "a-b_c.d~e", "a-b_c.d%7Ee"},
      {"x*y", "x%2Ay", "x*y"},
      {"a b+c", "a%20b%2Bc", "a+b%2Bc"},
      {"http://h:1/?q=1&r", "http%3A%2F%2Fh%3A1%2F%3Fq%3D1%26r", "http%3A%2F%2Fh%3A1%2F%3Fq%3D1%26r"},
      {std::string("\xC3\xA9\x00\xFF", 4), "%C3%A9%00%FF", "%C3%A9%00%FF"},  // every byte, NUL too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::percent_encode(c.in), c.percent) << c.in;
    EXPECT_EQ(util::form_encode(c.in), c.form) << c.in;
    EXPECT_EQ(util::percent_decode(util::percent_encode(c.in)), c.in) << c.in;
  }
}

}  // namespace
