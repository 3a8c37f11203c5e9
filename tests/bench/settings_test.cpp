/*
 * Covers what happens to a side's settings before a start. The line editors take the text of a
 * settings file and return it with one value changed, so they are tested on strings alone. The
 * shader pack, account folder and validation tests need real files and build an accounts folder
 * under Scratch. The last tests check the refusals for a config, in order, and the short
 * description shown for it.
 */
#include <gtest/gtest.h>


#include "bench/settings_files.hpp"
#include "bench/validate.hpp"
#include "scratch.hpp"

using bench::BenchConfig;

// The old lines for the key are removed and the new one goes to the end, so repeated keys collapse
// into one. Line endings follow the text, CR LF is used for an empty one, and a missing final
// ending is added first.
TEST(SettingsLines, OptionsAndProperties) {
  struct Case {
    const char* name;
    std::string text, out;
  } options[] = {
      {"empty text", "", "maxFps:120\r\n"},
      {"LF lines", "a:1\nmaxFps:60\nb:2\n", "a:1\nb:2\nmaxFps:120\n"},
      {"CR LF, no final ending", "a:1\r\nmaxFps:60\r\nb:2", "a:1\r\nb:2\r\nmaxFps:120\r\n"},
      {"indented and repeated key, longer key kept", "  maxFps:60\nmaxFpsLimit:1\nmaxFps:30\n",
       "maxFpsLimit:1\nmaxFps:120\n"},
  };
  for (const auto& c : options) EXPECT_EQ(bench::set_options_line(c.text, "maxFps", "120"), c.out) << c.name;

  // A commented-out line is kept, and spaces around the equals sign do not hide the key. The colon
  // is escaped because it also separates key and value in this format.
  EXPECT_EQ(bench::set_properties_line("shaderPack = old\n#shaderPack=old\nother=1\n", "shaderPack", "a:b"),
            "#shaderPack=old\nother=1\nshaderPack=a\\:b\n");
  // Just the leading space is escaped; a reader would otherwise drop it as part of the separator.
  EXPECT_EQ(bench::set_properties_line("x=1\n", "k", " a b"), "x=1\nk=\\ a b\n");
  // A control character cannot start a line of its own.
  EXPECT_EQ(bench::set_properties_line("x=1\n", "shaderPack", "p\nenableShaders=false\x01"),
            "x=1\nshaderPack=p\\nenableShaders\\=false\\u0001\n");
}

TEST(SettingsLines, PerfOptions) {
  // From empty text the whole structure is built, schema included. The value is stored as the
  // string "true", not as a JSON boolean.
  EXPECT_EQ(bench::set_perf_option("", "renderScale", true),
            "{\n  \"modules\": {\n    \"perf\": {\n      \"options\": {\n        \"renderScale\": \"true\"\n      }\n"
            "    }\n  },\n  \"schema\": 1\n}");
  // Other modules in the file must survive the edit.
  auto hud = bench::set_perf_option(R"({"schema":1,"modules":{"hud":{"on":true}}})", "x", false);
  EXPECT_NE(hud.find("\"hud\""), std::string::npos);
  EXPECT_NE(hud.find("\"x\": \"false\""), std::string::npos);
  // modules has to be an object, so an array in its place is replaced instead of being extended.
  auto array = bench::set_perf_option(R"({"modules":[1,2]})", "x", true);
  EXPECT_EQ(array.find("[1"), std::string::npos);
}

TEST(SettingsLines, ShaderPresetAndPacks) {
  // The pack is recognised with or without separators, version and ending, and in any of these
  // spellings. The preset name is matched exactly, as the refusal of 'Fast' shows.
  EXPECT_TRUE(bench::shader_preset_lines("fast", "ComplementaryReimagined_r5.5.1.zip").ok());
  EXPECT_TRUE(bench::shader_preset_lines("fast", "complementary-reimagined").ok());
  auto lines = *bench::shader_preset_lines("fast", "Complementary Reimagined r5");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"shadowDistance", "128.0"}));
  EXPECT_EQ(bench::shader_preset_lines("Fast", "ComplementaryReimagined").error().message,
            "'Fast' is not a shader preset \u2014 pick one of fast");
  EXPECT_NE(bench::shader_preset_lines("fast", "BSL_v8.2.zip").error().message.find("and 'BSL_v8.2.zip' is a different"),
            std::string::npos);

  Scratch s("bench-packs");
  auto game = s.dir / "accounts" / "p1";
  s.put("accounts/p1/config/iris.properties", "shaderPack=../escape\n");
  EXPECT_FALSE(bench::preset_shader_pack(game, {}));  // a name from the file is checked like any other
  s.put("accounts/p1/config/iris.properties", "shaderPack=Pack.zip\n");
  EXPECT_EQ(bench::preset_shader_pack(game, {}), "Pack.zip");
  // The result lists Other.zip.txt from the folder and Pack.zip.txt for the active pack, although
  // no such file exists yet. x.TXT is left out because the ending is matched with its case.
  s.put("accounts/p1/shaderpacks/Other.zip.txt", "");
  s.put("accounts/p1/shaderpacks/x.TXT", "");
  std::vector<std::string> names;
  bench::shader_settings_files(game, names);
  EXPECT_EQ(names, (std::vector<std::string>{"Other.zip.txt", "Pack.zip.txt"}));
}

// The player's profile comes from the drop's accounts folder: every per-account game folder
// beside the side's own.
TEST(SettingsLines, NewestAccountDirListsTheAccountsFolder) {
  Scratch s("bench-accounts");
  auto own = s.dir / "accounts" / "own";
  std::filesystem::create_directories(own);
  // The own folder is the one account so far and has no options.txt, so there is nothing to
  // choose.
  EXPECT_FALSE(bench::newest_account_dir(own));
  auto older = s.put("accounts/older/options.txt", "a:1\n");
  auto newer = s.put("accounts/newer/options.txt", "a:1\n");
  // Two files written in quick succession can carry the same time. Setting one back an hour makes
  // the order certain.
  std::filesystem::last_write_time(older, std::filesystem::last_write_time(newer) - std::chrono::hours(1));
  EXPECT_EQ(bench::newest_account_dir(own), s.dir / "accounts" / "newer");
}

// The checks run in a fixed order and stop at the first failure: with render distance 40 and
// max_fps 5 both out of range, the message is about the render distance.
TEST(SideValidation, RefusalsInOrder) {
  Scratch s("bench-validate");
  auto game = s.dir / "accounts" / "p";
  s.put("accounts/p/shaderpacks/ComplementaryReimagined_r5.zip", "");
  std::filesystem::create_directories(game / "shaderpacks" / "Folder Pack");
  // Lets a row state just the fields it changes; the generic parameter accepts a different lambda
  // in each row.
  auto cfg = [](auto set) {
    BenchConfig c;
    set(c);
    return c;
  };
  // The numeric rows try a value just outside a limit or one on it. The rows for the shader preset
  // and the player profile rely on the folder having no iris.properties and no options.txt at this
  // point. The gauntlet row expects pins without digests, so it has to change when the digests are
  // filled in.
  struct Case {
    BenchConfig config;
    std::string message;  // empty: passes
  } cases[] = {
      {cfg([](auto& c) { c.render_distance = 1; }), "Render distance 1 is outside the 2\u201332 chunks the game accepts"},
      {cfg([](auto& c) { c.render_distance = 32; }), ""},
      {cfg([](auto& c) { c.render_distance = 40, c.max_fps = 5; }),
       "Render distance 40 is outside the 2\u201332 chunks the game accepts"},
      {cfg([](auto& c) { c.max_fps = 261; }), "Max framerate 261 is outside the 10\u2013260 the game accepts"},
      {cfg([](auto& c) { c.max_fps = 10; }), ""},
      {cfg([](auto& c) { c.adaptive_target_fps = 19; }),
       "Adaptive target 19 fps is outside the 20\u2013480 the governor accepts"},
      {cfg([](auto& c) { c.shadow_distance = 33; }), "Shadow distance 33 is above Iris' maximum of 32 chunks"},
      {cfg([](auto& c) { c.shadow_distance = 0; }), ""},
      {cfg([](auto& c) { c.shader_pack = "../x"; }), "'../x' is not a shader pack name"},
      {cfg([](auto& c) { c.shader_pack = "a/b"; }), "'a/b' is not a shader pack name"},
      {cfg([](auto& c) { c.shader_pack = "Missing.zip"; }), "Shader pack 'Missing.zip' is not installed in this version"},
      {cfg([](auto& c) { c.shader_pack = "Folder Pack"; }), ""},
      {cfg([](auto& c) { c.shader_pack = "ComplementaryReimagined_r5.zip", c.shader_preset = "fast"; }), ""},
      {cfg([](auto& c) { c.shader_pack = "ComplementaryReimagined_r5.zip", c.shader_preset = "Fast"; }),
       "'Fast' is not a shader preset \u2014 pick one of fast"},
      {cfg([](auto& c) { c.shader_preset = "fast"; }),
       "The 'fast' shader preset needs an active shader pack, and config/iris.properties names none"},
      {cfg([](auto& c) { c.scene = "Hard"; }),
       "'Hard' is not a benchmark scene \u2014 pick one of default, hard, armored, journey, occluded"},
      {cfg([](auto& c) { c.settings_profile = "player"; }),
       "The player settings profile needs at least one account dir with an options.txt"},
      {cfg([](auto& c) { c.settings_profile = "mine"; }),
       "'mine' is not a settings profile \u2014 pick one of template, player"},
      {cfg([](auto& c) { c.mods_profile = "vanilla_plus_bench", c.shaders = false; }), ""},
      {cfg([](auto& c) { c.mods_profile = "vanilla_plus_bench", c.shaders = true; }),
       "The vanilla_plus_bench profile has no Iris \u2014 shaders cannot be part of that side"},
      {cfg([](auto& c) { c.mods_profile = "gauntlet"; }),
       "The gauntlet profile isn't available in this build yet — the checksum of its pinned distanthorizons "
       "download hasn't been filled in, so it can't be checked. Pick another mods profile."},
      {cfg([](auto& c) { c.mods_profile = "vanilla"; }),
       "'vanilla' is not a mods profile \u2014 pick one of full, vanilla_plus_bench, gauntlet"},
  };
  for (const auto& c : cases) {
    auto r = bench::validate_config(game, c.config);
    EXPECT_EQ(r.ok() ? "" : r.error().message, c.message);
  }
  // A second account with an options.txt is what the player profile was missing, so the config
  // refused above now passes.
  s.put("accounts/other/options.txt", "a:1\n");
  EXPECT_TRUE(bench::validate_config(game, cfg([](auto& c) { c.settings_profile = "player"; })).ok());

  auto g = cfg([](auto& c) { c.mods_profile = "gauntlet"; });
  // The profile decides the world, so a gauntlet side cannot be paired with a default one, which
  // uses ostrel-bench.
  EXPECT_TRUE(bench::check_same_world(g, g).ok());
  EXPECT_NE(bench::check_same_world(g, {}).error().message.find("('ostrel-gauntlet' and 'ostrel-bench')"),
            std::string::npos);
}

TEST(SideValidation, SettingsDescription) {
  auto cfg = [](auto set) {
    BenchConfig c;
    // Set in each row to show that the label stays out of the description.
    c.label = "ignored";
    set(c);
    return c;
  };
  // "Current settings" stands for a config that changes nothing. Fullscreen alone is a change
  // without a text of its own, so that row is empty. The .zip ending is removed as often as it
  // occurs, but just in lower case: Pack.zip.zip becomes Pack and Pack.ZIP stays.
  struct Case {
    BenchConfig config;
    const char* text;
  } cases[] = {
      {cfg([](auto&) {}), "Current settings"},
      {cfg([](auto& c) { c.fullscreen = true; }), ""},
      {cfg([](auto& c) { c.max_fps = 144; }), "144 fps cap"},
      {cfg([](auto& c) { c.terrain_spike = false; }), "terrain path vanilla"},
      {cfg([](auto& c) { c.shader_pack = "Pack.zip.zip"; }), "Pack"},
      {cfg([](auto& c) { c.shader_pack = "Pack.ZIP"; }), "Pack.ZIP"},
      {cfg([](auto& c) {
         // The parts appear in the description's own order, whatever order the fields are set in.
         c.shader_pack = "ComplementaryReimagined_r5.zip", c.shaders = true, c.render_distance = 12, c.scene = "hard",
         c.mods_profile = "gauntlet";
       }),
       "ComplementaryReimagined_r5, shaders on, 12 chunks, hard scene, gauntlet"},
  };
  for (const auto& c : cases) EXPECT_EQ(bench::describe_settings(c.config), c.text);
}
