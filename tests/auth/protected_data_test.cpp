/*
 * Checks that text sealed under the user's key file opens again only with the same key and the
 * same label. protect_data makes the key when there is none, while unprotect_data just fails.
 * Tests that remove or spoil the key file leave a working one behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/protected_data.hpp"
#include "support/accounts.hpp"
#include "support/home.hpp"
#include "util/digest.hpp"

namespace {

constexpr std::string_view kLabel = "mobrun.keyring.r2q";

TEST(ProtectedData, RoundTripsUnderTheUserKeyMadeOnFirstUse) {
  auto key_path = platform::protection_key_path();
  ASSERT_TRUE(key_path);
  // Removing a file that does not exist is no error, so the test starts without a key either way.
  std::filesystem::remove(*key_path);
  // Opening never makes a key: with none, nothing opens.
  EXPECT_FALSE(platform::unprotect_data("anything at all, long enough to be a blob", kLabel).ok());
  EXPECT_FALSE(std::filesystem::exists(*key_path));

  auto sealed = platform::protect_data("secret text", kLabel);
  ASSERT_TRUE(sealed.ok()) << sealed.error().message;
  EXPECT_EQ(sealed->find("secret"), std::string::npos);
  // The explicit length takes in the version byte 1 that follows the four letters.
  EXPECT_EQ(sealed->substr(0, 5), std::string("OSPD\x01", 5));
  auto opened = platform::unprotect_data(*sealed, kLabel);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(*opened, "secret text");

  struct stat st {};
  ASSERT_EQ(::stat(key_path->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  ASSERT_EQ(::stat(key_path->parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Outside the data folder: a copy of the data folder does not carry the key.
  EXPECT_EQ(key_path->parent_path().parent_path(), std::filesystem::path(std::getenv("XDG_DATA_HOME")));

  // The same key serves the next call; two seals of one text differ (fresh nonce).
  auto again = platform::protect_data("secret text", kLabel);
  ASSERT_TRUE(again.ok());
  EXPECT_NE(*again, *sealed);
  EXPECT_TRUE(platform::unprotect_data(*sealed, kLabel).ok());
}

TEST(ProtectedData, EntropyIsBoundIn) {
  // A blob sealed without a label is its own case: giving a label when opening it fails just as
  // leaving out a needed one does.
  auto with = platform::protect_data("x", kLabel);
  auto without = platform::protect_data("x", std::nullopt);
  ASSERT_TRUE(with.ok() && without.ok());
  EXPECT_FALSE(platform::unprotect_data(*with, std::nullopt).ok());
  EXPECT_FALSE(platform::unprotect_data(*with, "other label").ok());
  EXPECT_FALSE(platform::unprotect_data(*without, kLabel).ok());
  EXPECT_TRUE(platform::unprotect_data(*without, std::nullopt).ok());
}

TEST(ProtectedData, WhatIsNotAGoodBlobFails) {
  auto sealed = platform::protect_data(R"({"accounts":[]})", kLabel);
  ASSERT_TRUE(sealed.ok());
  std::string other_key = util::random_bytes(32);
  auto foreign = platform::seal_with_key(other_key, R"({"accounts":[]})", kLabel);
  ASSERT_TRUE(foreign.ok());
  // Opening it with its own key first proves the blob is well formed, so its failure below comes
  // from the key alone.
  ASSERT_TRUE(platform::open_with_key(other_key, *foreign, kLabel).ok());

  std::string flipped = *sealed;
  // Flipping the lowest bit changes the byte whatever its value, so this blob differs from the
  // good one.
  flipped[flipped.size() / 2] ^= 1;
  std::string new_version = *sealed;
  // Index 4 is the version byte, 1 in a blob made by protect_data.
  new_version[4] = 2;
  struct Case {
    const char* what;
    std::string blob;
  } cases[] = {
      {"made under another key", *foreign},
      {"plain JSON", R"({"accounts":[],"active":null})"},
      {"empty", ""},
      {"cut short", sealed->substr(0, sealed->size() - 1)},
      {"header only", sealed->substr(0, 18)},
      {"a flipped bit", flipped},
      {"another format version", new_version},
  };
  for (const auto& c : cases) EXPECT_FALSE(platform::unprotect_data(c.blob, kLabel).ok()) << c.what;
}

TEST(ProtectedData, AKeyFileThatIsNoKeyIsNeverReplaced) {
  ASSERT_TRUE(platform::protect_data("x", kLabel).ok());  // the key exists
  auto key_path = *platform::protection_key_path();
  std::string good = support::read(key_path);
  // A key file of the wrong length must make sealing fail. Writing a new key over it would leave
  // earlier blobs impossible to open.
  support::write(key_path, "short");
  EXPECT_FALSE(platform::protect_data("x", kLabel).ok());
  EXPECT_EQ(support::read(key_path), "short");
  // With the old bytes back sealing works again, so the file's content was the only cause.
  support::write(key_path, good);
  EXPECT_TRUE(platform::protect_data("x", kLabel).ok());
}

}  // namespace
