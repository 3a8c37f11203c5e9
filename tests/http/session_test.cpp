#include <gtest/gtest.h>

#include "util/hex_digest.hpp"
#include "http/session.hpp"
#include "util/digest.hpp"

namespace {

TEST(ServiceSession, FoundForTheSameAccountInAnyForm) {
  http::ServiceSessionSlot slot;
  slot.store_at("0123456789ABCDEF0123456789ABCDEF", "tok", 1000);
  EXPECT_EQ(slot.cached_at("01234567-89ab-cdef-0123-456789abcdef", 1000).value_or(""), "tok");
  EXPECT_FALSE(slot.cached_at("01234567-89ab-cdef-0123-456789abcdee", 1000));
  EXPECT_FALSE(slot.cached_at("", 1000));
}

TEST(ServiceSession, LastsTwelveHours) {
  http::ServiceSessionSlot slot;
  slot.store_at("acc", "tok", 5000);
  EXPECT_TRUE(slot.cached_at("acc", 5000 + 43'199));
  EXPECT_FALSE(slot.cached_at("acc", 5000 + 43'200));
  slot.store("acc", "fresh");
  EXPECT_EQ(slot.cached("acc").value_or(""), "fresh");
  slot.clear();
  EXPECT_FALSE(slot.cached("acc"));
}

TEST(HexDigest, ComparesWithoutCaseAndByLength) {
  std::string raw = util::sha256_raw("x");
  std::string hex = util::to_hex(raw);
  std::string upper = hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(util::hex_digest_matches(raw, upper, "f").ok());
  for (const std::string& bad : {" " + hex, hex + " ", hex.substr(1), std::string(hex.size(), '0')}) {
    auto st = util::hex_digest_matches(raw, bad, "name");
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().kind, lib::ErrorKind::checksum);
    EXPECT_EQ(st.error().item, "name");
    EXPECT_EQ(st.error().expected, bad);
    EXPECT_EQ(st.error().found, hex);
  }
}

}  // namespace
