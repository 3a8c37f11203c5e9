// The shared text helpers: ASCII trim and case, percent and form coding, lossy UTF-8, Unicode
// white space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(TextHelpers, PercentEncodingKeepsOnlyUnreserved) {
  EXPECT_EQ(util::percent_encode("http://localhost:51234"), "http%3A%2F%2Flocalhost%3A51234");
  EXPECT_EQ(util::percent_encode("XboxLive.signin offline_access"), "XboxLive.signin%20offline_access");
  EXPECT_EQ(util::percent_encode("a-b_c.d~e"), "a-b_c.d~e");
  EXPECT_EQ(util::percent_encode("\xC3\xA9"), "%C3%A9");
}

TEST(TextHelpers, LossyUtf8ReplacesPerByteOrPerMaximalPart) {
  struct Case {
    std::string in, per_byte, maximal;
  };
  const std::string R = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"ok \xE2\x82\xAC", "ok \xE2\x82\xAC", "ok \xE2\x82\xAC"},
      {"\xE2\x82", R + R, R},                          // a cut sequence is one replacement
      {"\xC0\xAF", R + R, R + R},                      // never valid lead, stray continuation
      {"\xED\xA0\x80", R + R + R, R + R + R},             // a surrogate
      {"\xF0\x9F\x98x", R + R + R + "x", R + "x"},      // a four-byte sequence cut before an ASCII byte
      {"a" + R + "b", "a" + R + "b", "a" + R + "b"},    // a replacement character that stood there stays
      {"\xF4\x90\x80\x80", R + R + R + R, R + R + R + R},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::lossy_utf8(c.in), c.per_byte) << c.in;
    EXPECT_EQ(util::lossy_utf8_maximal(c.in), c.maximal) << c.in;
    EXPECT_TRUE(util::valid_utf8(util::lossy_utf8_maximal(c.in))) << c.in;
  }
}

TEST(TextHelpers, UnicodeSpaceTrimAndSplit) {
  struct Case {
    std::string in, trimmed;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", "", {}},
      {" \t\r\n", "", {}},
      {"GET /?code=1 HTTP/1.1", "GET /?code=1 HTTP/1.1", {"GET", "/?code=1", "HTTP/1.1"}},
      {"\xE3\x80\x80" "a\xC2\xA0" "b\xE2\x80\xAF", "a\xC2\xA0" "b", {"a", "b"}},  // ideographic, no-break, narrow spaces
      {"  a   b  ", "a   b", {"a", "b"}},
      {"\xE2\x80 x", "\xE2\x80 x", {"\xE2\x80", "x"}},  // a broken sequence is not space
      {"\xC2 \xC2\x85", "\xC2", {"\xC2"}},               // a cut lead, then NEL (U+0085)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::trim_unicode_space(c.in), c.trimmed) << c.in;
    std::vector<std::string> words;
    for (std::string_view w : util::split_unicode_space(c.in)) words.emplace_back(w);
    EXPECT_EQ(words, c.words) << c.in;
  }
}

}  // namespace
