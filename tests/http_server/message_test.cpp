// Request heads as the loopback servers read them: what passes and what is refused.
#include <gtest/gtest.h>

#include "http_server/message.hpp"

namespace {

using namespace std::string_literals;

TEST(HttpServerMessage, RequestHeadsAreReadStrictly) {
  struct Case {
    const char* what;
    std::string head;
    bool passes;
  } cases[] = {
      {"a plain head", "POST /ipc/x?a=1 HTTP/1.1\r\nHost: h\r\nX-Empty:\r\n\r\n", true},
      {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", true},
      {"a value with UTF-8 bytes and a tab", "GET / HTTP/1.1\r\nX-Name: caf\xc3\xa9\tbar\r\n\r\n", true},
      {"no version", "GET /\r\n\r\n", false},
      {"another version", "GET / HTTP/2.0\r\n\r\n", false},
      {"a version with more after it", "GET / HTTP/1.1x\r\n\r\n", false},
      {"two spaces before the target", "GET  / HTTP/1.1\r\n\r\n", false},
      {"a space inside the target", "GET /a b HTTP/1.1\r\n\r\n", false},
      {"a target that is not a path", "GET http://h/ HTTP/1.1\r\n\r\n", false},
      {"a method with a separator", "GE(T / HTTP/1.1\r\n\r\n", false},
      {"a line without a colon", "GET / HTTP/1.1\r\nHost h\r\n\r\n", false},
      {"white space before the colon", "GET / HTTP/1.1\r\nHost : h\r\n\r\n", false},
      {"a folded line", "GET / HTTP/1.1\r\nX-A: a\r\n b\r\n\r\n", false},
      {"a bare line feed inside a line", "GET / HTTP/1.1\r\nX-A: a\nContent-Length: 5\r\n\r\n", false},
      {"a NUL in a value", "GET / HTTP/1.1\r\nX-A: a\0b\r\n\r\n"s, false},
      {"a bare carriage return in a value", "GET / HTTP/1.1\r\nX-A: a\rb\r\n\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(http_server::parse_request_head(c.head).has_value(), c.passes) << c.what;
}

TEST(HttpServerMessage, TheBodysLengthIsPlainDigitsGivenOnce) {
  struct Case {
    const char* what;
    std::string fields;
    std::optional<std::size_t> length;
  } cases[] = {
      {"none", "", 0},
      {"digits", "Content-Length: 12\r\n", 12},
      {"digits then letters", "Content-Length: 12abc\r\n", std::nullopt},
      {"negative", "Content-Length: -1\r\n", std::nullopt},
      {"a sign", "Content-Length: +2\r\n", std::nullopt},
      {"a list", "Content-Length: 12, 12\r\n", std::nullopt},
      {"empty", "Content-Length:\r\n", std::nullopt},
      {"past 64 bits", "Content-Length: 100000000000000000000000\r\n", std::nullopt},
      {"given twice alike", "Content-Length: 2\r\ncontent-length: 2\r\n", std::nullopt},
      {"given twice apart", "Content-Length: 2\r\nContent-Length: 3\r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = http_server::parse_request_head("POST / HTTP/1.1\r\n" + c.fields + "\r\n");
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->declared_length(), c.length) << c.what;
  }
}

}  // namespace
