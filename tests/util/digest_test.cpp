#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/command_error.hpp"
#include "util/digest.hpp"

TEST(Digest, KnownVectors) {
  EXPECT_EQ(util::sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(util::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(util::sha512_hex("abc").substr(0, 16), "ddaf35a193617aba");
  util::Hasher h(util::DigestAlgo::sha1);
  h.update("a");
  h.update("bc");
  EXPECT_EQ(h.finish_hex(), util::sha1_hex("abc"));
}

TEST(Digest, HexAndBase64RoundTrips) {
  EXPECT_EQ(util::to_hex(std::string("\x00\xff\x10", 3)), "00ff10");
  EXPECT_EQ(util::from_hex("00FF10"), std::string("\x00\xff\x10", 3));
  EXPECT_FALSE(util::from_hex("0"));
  EXPECT_FALSE(util::from_hex("zz"));
  for (std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
    auto enc = util::base64_encode(s);
    EXPECT_EQ(util::base64_decode(enc), s) << enc;
  }
  EXPECT_EQ(util::base64_encode("foobar"), "Zm9vYmFy");
  EXPECT_EQ(util::base64url_encode_nopad("\xfb\xff"), "-_8");
  EXPECT_FALSE(util::base64_decode("Zm9=v"));
  EXPECT_FALSE(util::base64_decode("Zm$v"));
}

TEST(Digest, UuidV4Shape) {
  std::string u = util::uuid_v4();
  ASSERT_EQ(u.size(), 36u);
  EXPECT_EQ(u[14], '4');
  EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
  EXPECT_NE(util::uuid_v4(), u);
}

TEST(CommandErrors, ReplyShapes) {
  using lib::CommandError;
  EXPECT_EQ(lib::command_error_to_json(CommandError::xsts(2148916238ull)).dump(),
            R"x({"kind":"xsts","message":"Xbox sign-in failed (XErr 2148916238)","xerr":2148916238})x");
  auto np = lib::command_error_to_json(CommandError::no_profile());
  EXPECT_EQ(np["kind"], "no_profile");
  EXPECT_FALSE(np.contains("xerr"));
  EXPECT_EQ(lib::command_error_to_json(CommandError::state("Nope.")).dump(), R"({"kind":"state","message":"Nope."})");
  EXPECT_EQ(lib::fmt_command_error(CommandError::checksum("a.jar", "ABC", "def")),
            "Checksum mismatch for a.jar: expected ABC, got def");
  EXPECT_EQ(lib::fmt_command_error(CommandError::http("timeout")), "Network error: timeout");
  EXPECT_EQ(lib::fmt_command_error(CommandError::io("denied")), "I/O error: denied");
  EXPECT_EQ(lib::fmt_command_error(CommandError::json("bad")), "Invalid data: bad");
  EXPECT_TRUE(lib::digest_matches("ABCdef", "abcDEF"));
  EXPECT_FALSE(lib::digest_matches("abc", "abd"));
}
