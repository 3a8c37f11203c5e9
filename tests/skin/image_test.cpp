// The skin image gate and the pixel identity.
#include <gtest/gtest.h>

#include "core/pixel_budget.hpp"
#include "png_maker.hpp"
#include "skin/image.hpp"
#include "skin/png.hpp"
#include "support/png_bomb.hpp"

namespace {

using fakes::png::Color;
using fakes::png::Options;

const char* TOO_BIG = "That file is far too big for a skin — skins are a few kilobytes.";
const char* UNREADABLE = "That isn't a readable PNG image.";

std::string dims(int w, int h) {
  return "A skin has to be 64×64 pixels (or the old 64×32) — this one is " + std::to_string(w) + "×" +
         std::to_string(h) + ".";
}

struct GateCase {
  std::string what;
  std::string bytes;
  std::string sentence;  // empty: accepted
  std::uint32_t height = 0;
};

TEST(SkinImage, TheGateDecidesByItsRulesInOrder) {
  std::string skin64 = fakes::png::image(64, 64);
  std::string jpeg = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9";
  std::vector<GateCase> cases = {
      {"64x64", skin64, "", 64},
      {"64x32", fakes::png::image(64, 32), "", 32},
      {"exactly the byte limit", fakes::png::pad_to(skin64, 262'144), "", 64},
      {"one byte over the limit", fakes::png::pad_to(skin64, 262'145), TOO_BIG},
      {"32x64", fakes::png::image(32, 64), dims(32, 64)},
      {"128x128", fakes::png::image(128, 128), dims(128, 128)},
      {"far beyond any decode budget", fakes::png::image(4096, 1), dims(4096, 1)},
      {"a JPEG", jpeg, UNREADABLE},
      {"a PNG cut short", skin64.substr(0, skin64.size() / 2), UNREADABLE},
      {"a PNG without its end chunk", skin64.substr(0, skin64.size() - 12), UNREADABLE},
      {"nothing", "", UNREADABLE},
      {"grey 16-bit", fakes::png::image(64, 64, 3, {.color = Color::grey, .bit_depth = 16}), "", 64},
  };
  for (const GateCase& c : cases) {
    auto r = skin::check_skin_png(c.bytes);
    if (c.sentence.empty()) {
      ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message;
      EXPECT_EQ(r->first, 64u) << c.what;
      EXPECT_EQ(r->second, c.height) << c.what;
    } else {
      ASSERT_FALSE(r.ok()) << c.what;
      EXPECT_EQ(r.error().kind, lib::ErrorKind::state) << c.what;
      EXPECT_EQ(r.error().message, c.sentence) << c.what;
    }
  }
}

TEST(SkinImage, AnOversizedFileIsRefusedEvenWhenItsImageIsValid) {
  // 262,145 bytes of a valid 64×64 image: the size alone decides.
  std::string big = fakes::png::pad_to(fakes::png::image(64, 64), 262'145);
  ASSERT_TRUE(skin::image_identity(big).has_value());
  EXPECT_EQ(skin::check_skin_png(big).error().message, TOO_BIG);
}

TEST(SkinImage, IdentityIsThePixelsWhateverTheEncoding) {
  std::string px = fakes::png::pattern(64, 64, 7);
  auto rgba = skin::image_identity(fakes::png::encode(64, 64, px));
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->rgba, px);

  struct Same {
    std::string what;
    std::string png;
  };
  std::vector<Same> same = {
      {"RGB without alpha", fakes::png::encode(64, 64, px, {.color = Color::rgb})},
      {"no compression and a text chunk", fakes::png::encode(64, 64, px, {.compression = 0, .text_chunk = true})},
      {"16-bit samples", fakes::png::encode(64, 64, px, {.bit_depth = 16})},
  };
  for (const Same& s : same) {
    auto id = skin::image_identity(s.png);
    ASSERT_TRUE(id) << s.what;
    EXPECT_EQ(*id, *rgba) << s.what;
  }

  // Grey becomes equal red, green and blue.
  std::string grey_px = fakes::png::pattern(64, 64, 9, true);
  auto grey = skin::image_identity(fakes::png::encode(64, 64, grey_px, {.color = Color::grey}));
  auto grey_as_rgba = skin::image_identity(fakes::png::encode(64, 64, grey_px));
  ASSERT_TRUE(grey && grey_as_rgba);
  EXPECT_EQ(*grey, *grey_as_rgba);

  // One pixel apart is another skin; a 64×32 image is never a 64×64 one, even with the same top half.
  std::string changed = px;
  changed[100] = static_cast<char>(changed[100] ^ 1);
  EXPECT_NE(*skin::image_identity(fakes::png::encode(64, 64, changed)), *rgba);
  EXPECT_NE(*skin::image_identity(fakes::png::encode(64, 32, px.substr(0, 64 * 32 * 4))), *rgba);

  EXPECT_FALSE(skin::image_identity("not a png"));
}

TEST(SkinImage, DecodesTakeTheirPixelsFromTheSharedBudget) {
  // Skins and capes decode inside the launcher's one pixel budget: the buffer and its copy.
  lib::pixel_budget().reset_peak();
  ASSERT_EQ(skin::decode_png(fakes::png::image(64, 64)).status, skin::DecodeStatus::ok);
  EXPECT_EQ(lib::pixel_budget().granted(), 1u);
  EXPECT_EQ(lib::pixel_budget().peak(), 2u * 64 * 64);
  // A header past the limits is refused before anything is held.
  EXPECT_EQ(skin::decode_png(fakes::png::image(64, 64), {.max_width = 32, .max_height = 32}).status,
            skin::DecodeStatus::too_large);
  EXPECT_EQ(lib::pixel_budget().granted(), 1u);
  EXPECT_EQ(lib::pixel_budget().in_use(), 0u);
}

TEST(SkinImage, Base64TextIsMeasuredBeforeItIsDecoded) {
  std::size_t limit = skin::base64_limit(skin::MAX_SKIN_BYTES);
  EXPECT_EQ(limit, 349'528u);
  auto over = skin::decode_png_text(std::string(limit + 4, 'A'), skin::MAX_SKIN_BYTES);
  EXPECT_TRUE(over.too_long);
  EXPECT_FALSE(over.bytes);
  auto at = skin::decode_png_text(std::string(limit, 'A'), skin::MAX_SKIN_BYTES);
  EXPECT_FALSE(at.too_long);
  ASSERT_TRUE(at.bytes);
  EXPECT_EQ(at.bytes->size(), 262'146u);  // decodes; the gate then refuses it by size

  for (std::string bad : {"data:image/png;base64,AAAA", "AAA", "AA AA=="})
    EXPECT_FALSE(skin::decode_png_text(bad, skin::MAX_SKIN_BYTES).bytes) << bad;
}

TEST(SkinImage, AChunkDeclaringGigabytesFailsWithoutBeingAllocated) {
  const std::string bomb = support::splt_bomb_png();
  skin::Decoded d;
  std::optional<lib::Result<std::pair<std::uint32_t, std::uint32_t>>> gate;
  std::uint64_t growth = support::peak_memory_growth([&] {
    d = skin::decode_png(bomb);
    gate = skin::check_skin_png(bomb);
  });
  EXPECT_NE(d.status, skin::DecodeStatus::ok);
  ASSERT_FALSE(gate->ok());
  EXPECT_EQ(gate->error().message, UNREADABLE);
  EXPECT_LT(growth, 256u << 20);
}

}  // namespace
