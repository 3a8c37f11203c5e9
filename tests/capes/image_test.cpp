// The cape sheet rule.
#include <gtest/gtest.h>

#include "capes/capes.hpp"
#include "png_maker.hpp"
#include "support/png_bomb.hpp"

namespace {

// Takes the size as finished text, in the form capes::size_text gives.
std::string too_big(const std::string& size) {
  return "That image is " + size + " — capes have to stay under 256 KB.";
}
std::string proportions(int w, int h) {
  return "A cape has to be twice as wide as it is tall — 64×32, 128×64, 256×128 or 512×256. This one is " +
         std::to_string(w) + "×" + std::to_string(h) + ".";
}

TEST(CapeImage, SizeTexts) {
  struct Case {
    std::uint64_t bytes;
    std::string text;
  };
  // Kilobytes are cut off: 300,000 bytes are 292.97 KB and read 292, and 1,048,575 still reads
  // 1023 KB. Megabytes are rounded to one decimal, with an exact half going to the even digit:
  // 1,310,720 is 1.25 and reads 1.2, one byte more reads 1.3, and 1.75 reads 1.8. The last pair
  // lies on either side of 9.95.
  for (const Case& c : std::vector<Case>{{262'145, "256 KB"}, {300'000, "292 KB"}, {1'048'575, "1023 KB"},
                                         {1'048'576, "1.0 MB"}, {1'310'720, "1.2 MB"}, {1'310'721, "1.3 MB"},
                                         {1'835'008, "1.8 MB"}, {2'000'000, "1.9 MB"}, {2'359'296, "2.2 MB"},
                                         {10'433'331, "9.9 MB"}, {10'433'332, "10.0 MB"}})
    EXPECT_EQ(capes::size_text(c.bytes), c.text) << c.bytes;
}

TEST(CapeImage, TheRuleInOrder) {
  // The raw pixels take 524,288 bytes, twice the limit. A single repeated value compresses far
  // below it, which leaves room to pad to an exact size.
  std::string s512 = fakes::png::encode(512, 256, std::string(512 * 256 * 4, '\x7f'));
  struct Case {
    std::string what, bytes, sentence;
  };
  // An empty sentence marks a sheet that passes. 96×48 and 32×16 are twice as wide as tall and
  // still get the proportions sentence, because the four listed sizes are the ones taken. 1024×512
  // is stopped by the decoder before its shape is judged, so it counts as unreadable.
  std::vector<Case> cases = {
      {"64x32", fakes::png::image(64, 32), ""},
      {"128x64", fakes::png::image(128, 64), ""},
      {"256x128", fakes::png::image(256, 128), ""},
      {"512x256 padded to the limit", fakes::png::pad_to(s512, 262'144), ""},
      {"one byte over", fakes::png::pad_to(s512, 262'145), too_big("256 KB")},
      {"a JPEG", "\xFF\xD8\xFF\xE0 not a png", "That isn't a readable PNG image."},
      {"1024x512, over the decoder's limit", fakes::png::encode(1024, 512, std::string(1024 * 512 * 4, '\x7f')), "That isn't a readable PNG image."},
      {"128x128", fakes::png::image(128, 128), proportions(128, 128)},
      {"96x48", fakes::png::image(96, 48), proportions(96, 48)},
      {"32x16", fakes::png::image(32, 16), proportions(32, 16)},
      {"the empty text's bytes", "", "That isn't a readable PNG image."},
  };
  for (const Case& c : cases) {
    auto r = capes::check_cape_png(c.bytes);
    if (c.sentence.empty()) {
      EXPECT_TRUE(r.ok()) << c.what << ": " << (r.ok() ? "" : r.error().message);
    } else {
      ASSERT_FALSE(r.ok()) << c.what;
      EXPECT_EQ(r.error().message, c.sentence) << c.what;
    }
  }
}

TEST(CapeImage, AChunkDeclaringGigabytesFailsWithoutBeingAllocated) {
  const std::string bomb = support::splt_bomb_png();
  std::optional<lib::Result<std::pair<std::uint32_t, std::uint32_t>>> r;
  std::uint64_t growth = support::peak_memory_growth([&] { r = capes::check_cape_png(bomb); });
  ASSERT_FALSE(r->ok());
  EXPECT_EQ(r->error().message, "That isn't a readable PNG image.");
  // The bound is 256 MiB, room enough for ordinary decoding but far below what the chunk declares.
  EXPECT_LT(growth, 256u << 20);
}

TEST(CapeIds, AreNormalised) {
  EXPECT_EQ(*capes::parse_player_id("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
  // One digit short, one digit too many, the right length with a g in it, and a path. Ids end up
  // in request paths and cache file names, so nothing but hex digits may pass.
  for (std::string bad : {"0f1e2d3c4b5a69788796a5b4c3d2e1f", "0f1e2d3c4b5a69788796a5b4c3d2e1f00",
                          "0f4z7o2o9x9d10735029a1n7j1i9n9oe", "../../etc/passwd"})
    EXPECT_EQ(capes::parse_player_id(bad).error().message, "That isn't a player id.") << bad;
}

TEST(CapeChallenges, OnlyTheProductsOwnForm) {
  struct Case {
    std::string challenge;
    bool ok;
  };
  // After the lower-case prefix come 16 to 64 letters, digits, underscores or dashes: 16 and 64
  // pass, 15 and 65 don't. The whole text has to match, so even a trailing newline is refused.
  std::vector<Case> cases = {
      {"ostrel-0123456789abcdef", true},
      {"ostrel-" + std::string(64, 'A'), true},
      {"ostrel-abc_DEF-123456789", true},
      {"ostrel-0123456789abcde", false},
      {"ostrel-" + std::string(65, 'a'), false},
      {"-4f2a8c01b5d6e7f8091a2b3c4d5e6f70", false},  // a real server's id form
      {"0123456789abcdef0123456789abcdef", false},
      {"ostrel-0123456789abcdef\n", false},
      {"ostrel-0123456789abcdef/..", false},
      {"OSTREL-0123456789abcdef", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(capes::is_product_challenge(c.challenge), c.ok) << c.challenge;
}

}  // namespace
