/*
 * Checks how the game's options.txt and the Iris properties text become VideoOptions and
 * IrisOptions. Both readers go line by line and fill in the keys they know, and a value they
 * cannot read leaves its field unset instead of failing the whole text. The two formats differ in
 * separator, quoting and escapes, so each has its own table.
 */
#include <gtest/gtest.h>

#include "fps_doctor/readers.hpp"
#include "util/text.hpp"

using fps_doctor::IrisOptions;
using fps_doctor::read_iris_properties;
using fps_doctor::read_options_txt;
using fps_doctor::VideoOptions;

TEST(GameSettingsReaders, EmptyTextGivesNothing) {
  EXPECT_EQ(read_options_txt(""), VideoOptions{});
  EXPECT_EQ(read_iris_properties(""), IrisOptions{});
}

// The last line of a key decides, even when unreadable: 120 followed by abc leaves no cap. Quotes
// are stripped after the outer spaces, so a space inside them spoils the number. Keys and booleans
// are case-sensitive.
TEST(GameSettingsReaders, OptionsTxtLines) {
  struct Case {
    const char* text;
    VideoOptions want;
  } cases[] = {
      {"maxFps:260", {.max_fps = 260}},
      {"maxFps:\"120\"", {.max_fps = 120}},
      {"  maxFps : 90  ", {.max_fps = 90}},
      {"maxFps:+60", {.max_fps = 60}},
      {"maxFps:-1", {}},
      {"maxFps:", {}},
      {"maxFps:+", {}},
      {"maxFps:4294967296", {}},
      {"maxFps:4294967295", {.max_fps = 4294967295u}},
      {"maxFps:\" 120\"", {}},
      {"maxFps:120\nmaxFps:abc", {}},
      {"maxFps:abc\nmaxFps:120", {.max_fps = 120}},
      {"enableVsync:true", {.enable_vsync = true}},
      {"enableVsync:false", {.enable_vsync = false}},
      {"enableVsync:True", {}},
      {"enableVsync:1", {}},
      {"graphicsPreset:fancy", {.graphics_preset = "fancy"}},
      {"graphicsPreset:", {.graphics_preset = ""}},
      {"renderDistance:12:5", {}},
      {"renderDistance:12", {.render_distance = 12}},
      {"MaxFps:60", {}},
      {"no colon here", {}},
      {"maxFps:60\r\nenableVsync:true\r\n", {.max_fps = 60, .enable_vsync = true}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_options_txt(c.text), c.want) << c.text;
}

TEST(GameSettingsReaders, CrLfReadsLikeLf) {
  std::string lf = "graphicsPreset:fast\nmaxFps:144\nrenderDistance:16\nenableVsync:false\n";
  std::string crlf = "graphicsPreset:fast\r\nmaxFps:144\r\nrenderDistance:16\r\nenableVsync:false\r\n";
  EXPECT_EQ(read_options_txt(lf), read_options_txt(crlf));
  EXPECT_EQ(read_options_txt(lf).render_distance, 16u);
}

TEST(GameSettingsReaders, IrisPropertiesLines) {
  struct Case {
    const char* text;
    IrisOptions want;
  } cases[] = {
      {"#shaderPack=x.zip", {}},
      {"  !enableShaders=true", {}},
      {"shaderPack = My Pack.zip", {.shader_pack = "My Pack.zip"}},
      {"shaderPack=C\\:\\\\packs\\\\a.zip", {.shader_pack = "C:\\packs\\a.zip"}},
      {"shaderPack:x.zip", {}},
      {"shaderPack=x.zip\\", {.shader_pack = "x.zip"}},
      {"shaderPack=a\\tb\\nc\\u0041", {.shader_pack = "a\tb\ncu0041"}},
      {"shaderPack=", {.shader_pack = ""}},
      {"maxShadowRenderDistance=32", {.max_shadow_render_distance = 32}},
      {"maxShadowRenderDistance=32\nmaxShadowRenderDistance=x", {}},
      {"enableShaders=true\r\n", {.enable_shaders = true}},
      {"enableShaders=TRUE", {}},
      {"shaderpack=x.zip", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_iris_properties(c.text), c.want) << c.text;
}

// Strips each quote at both ends, not just one pair, and keeps those inside.
TEST(GameSettingsReaders, TrimDoubleQuotes) {
  EXPECT_EQ(util::trim_double_quotes("\"\"\""), "");
  EXPECT_EQ(util::trim_double_quotes("\"a\"b\""), "a\"b");
  EXPECT_EQ(util::trim_double_quotes("\"\"x\""), "x");
  EXPECT_EQ(util::trim_double_quotes("plain"), "plain");
}
