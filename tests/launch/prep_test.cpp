// What Play does to the game folders before a start: the cosmetic carry-over from the newest
// game folder, the mod menu's configuration, the Vulkan check against mods that need OpenGL and
// the renderer line of options.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "launch/prep.hpp"
#include "paths/paths.hpp"
#include "settings/file.hpp"
#include "test_state.hpp"
#include "util/fs.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

// The data folder is redirected once for the suite and emptied before each test. The tests reuse
// drop names such as 26.1 and 26.2, and the carry-over picks its file by age, so a folder left by
// an earlier test could change the result of a later one.
struct Prep : ::testing::Test {
  static void SetUpTestSuite() { fakes::versions::isolate_data_folder(); }
  void SetUp() override { fakes::versions::clear_data_folder(); }
};

// Binary mode keeps "\n" and "\r\n" exactly as given, which the options.txt cases depend on. The
// temporary stream closes at the end of the statement, so a caller can set the file's time
// straight afterwards without a later flush changing it.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
  auto t = util::read_file(file);
  return t.ok() ? *t : std::string("<none>");
}

TEST_F(Prep, TheNewestGameFolderCarriesItsLoadout) {
  const fs::path older = paths::instances_dir() / "26.1" / "accounts" / "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
  const fs::path newer = paths::instances_dir() / "26.2";
  const fs::path broken = paths::instances_dir() / "26.3";
  write(older / "config/ostrel/cosmetics.json", R"({"loadout": {"hat": "vuzaredu_rad"}})");
  write(newer / "config/ostrel/cosmetics.json", R"({"loadout": {"cape": "vuzaredu_rad", "wings": "other"}})");
  write(broken / "config/ostrel/cosmetics.json", "{not json");
  // The times are set by hand because files written one after another may end up too close to
  // order. The unparsable file is the newest, so the search has to pass over it and settle on the
  // one an hour old.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(older / "config/ostrel/cosmetics.json", now - std::chrono::hours(2));
  fs::last_write_time(newer / "config/ostrel/cosmetics.json", now - std::chrono::hours(1));
  fs::last_write_time(broken / "config/ostrel/cosmetics.json", now);

  settings::Settings s;
  launch::carry_cosmetic_loadout(fakes::test_state(), s);
  // Only the cape is left: "wings" holds another value and is dropped, and the "hat" of the older
  // file is not merged in.
  const std::map<std::string, std::string> want{{"cape", "vuzaredu_rad"}};
  EXPECT_EQ(s.cosmetics, want) << "only the carried cosmetic, from the newest readable file";
  EXPECT_EQ(settings::load().cosmetics, want) << "and saved";
}

TEST_F(Prep, TheCarriedLoadoutKeepsWhatWasSavedSincePlayReadTheSettings) {
  write(paths::instances_dir() / "26.2" / "config/ostrel/cosmetics.json", R"({"loadout": {"cape": "vuzaredu_rad"}})");
  // This copy is out of date once `meanwhile` is saved. The carry-over must therefore add the cape
  // to the stored record; saving this copy whole would undo the 6144 MiB and the disabled
  // presence.
  settings::Settings played = settings::load();
  // The page saves other settings after Play has read its copy.
  settings::Settings meanwhile = played;
  meanwhile.memory_mib = 6144;
  meanwhile.discord_presence = false;
  ASSERT_TRUE(settings::save(meanwhile).ok());

  launch::carry_cosmetic_loadout(fakes::test_state(), played);
  const settings::Settings stored = settings::load();
  EXPECT_EQ(stored.memory_mib, std::optional<std::uint32_t>(6144));
  EXPECT_FALSE(stored.discord_presence);
  EXPECT_EQ(stored.cosmetics, (std::map<std::string, std::string>{{"cape", "vuzaredu_rad"}}));
  EXPECT_EQ(played, stored) << "Play goes on with the record it saved";
}

TEST_F(Prep, TheModMenuStopsCheckingForUpdates) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    std::optional<std::string> after;   // nullopt: left as it was
  };
  // The comparison is byte for byte: two-space indent, keys in alphabetical order, no newline at
  // the end. That is why "sorting" lands between the two written keys in the case that keeps it.
  const std::string off = "{\n  \"button_update_badge\": false,\n  \"update_checker\": false\n}";
  const Case cases[] = {
      {"no file", std::nullopt, off},
      {"unreadable text", "{oops", off},
      {"other keys kept", R"({"sorting": "ascending", "update_checker": true})",
       "{\n  \"button_update_badge\": false,\n  \"sorting\": \"ascending\",\n  \"update_checker\": false\n}"},
      {"already off: not rewritten", R"({"update_checker":false,"button_update_badge":false})", std::nullopt},
      {"not an object: left alone", "[1, 2]", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = paths::instances_dir() / "26.1";
    const fs::path file = game / "config" / "modmenu.json";
    std::error_code ec;
    fs::remove(file, ec);
    if (c.before) write(file, *c.before);
    launch::write_modmenu_config(game);
    // A case without `after` must have a `before`, since that is dereferenced here. For the
    // "already off" case the compact text is itself the proof: a rewrite would have come out
    // indented.
    EXPECT_EQ(read(file), c.after ? *c.after : *c.before);
  }
}

TEST_F(Prep, VulkanIsRefusedWhileAModNeedsOpenGl) {
  struct Case {
    const char* drop;
    bool prefer_vulkan;
    std::vector<std::string> mods;
    bool refused;
  };
  // A mod counts when its name starts with "voxy" and ends in ".jar", in upper or lower case, so
  // "VOXY-Fabric.JAR" is refused and "voxy-notes.txt" is not. Two matching jars still give the one
  // message.
  const Case cases[] = {
      {"26.2", true, {"voxy-0.2.1.jar"}, true},
      {"27.0", true, {"VOXY-Fabric.JAR", "voxy-extra.jar"}, true},
      {"26.2", false, {"voxy-0.2.1.jar"}, false},
      {"26.1", true, {"voxy-0.2.1.jar"}, false},  // no Vulkan renderer there
      {"26.2", true, {"sodium.jar", "voxy-notes.txt"}, false},
      {"26.2", true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.drop) + (c.prefer_vulkan ? " vulkan" : " opengl"));
    const fs::path mods = paths::instances_dir() / c.drop / "mods";
    std::error_code ec;
    // Several cases share the 26.2 folder; a jar left from the first would make the later ones
    // refuse as well.
    fs::remove_all(mods, ec);
    fs::create_directories(mods);
    for (const auto& m : c.mods) write(mods / m, "jar");
    auto r = launch::check_vulkan_mods(c.drop, c.prefer_vulkan);
    EXPECT_EQ(!r.ok(), c.refused);
    if (!r.ok())
      EXPECT_EQ(r.error().message, std::string("Voxy needs OpenGL and crashes when Vulkan is on. Turn Vulkan off in "
                                               "Settings, or remove it from the mods folder for ") + c.drop + ".");
  }
}

// Despite its name, the function under test also rewrites options.txt, and these cases check the
// bytes it leaves.
TEST_F(Prep, TheRendererLineFollowsTheSetting) {
  struct Case {
    const char* what;
    const char* drop;
    bool prefer_vulkan;
    std::optional<std::string> before;
    std::optional<std::string> after;  // nullopt: left as it was
  };
  // A rewrite ends every line with "\r\n" and puts the renderer line last, so "fov:70\n" becomes
  // "fov:70\r\n" followed by the new line. With Vulkan off, "default" is written only where a
  // renderer line already stood; otherwise the file keeps even its old line endings.
  const Case cases[] = {
      {"vulkan added", "26.2", true, "fov:70\n", "fov:70\r\npreferredGraphicsBackend:\"vulkan\"\r\n"},
      {"vulkan into a new file", "26.2", true, std::nullopt, "preferredGraphicsBackend:\"vulkan\"\r\n"},
      {"an old line replaced", "26.2", true, "preferredGraphicsBackend:\"default\"\r\nfov:70\r\n",
       "fov:70\r\npreferredGraphicsBackend:\"vulkan\"\r\n"},
      {"vulkan turned off", "26.2", false, "preferredGraphicsBackend:\"vulkan\"\nfov:70\n",
       "fov:70\r\npreferredGraphicsBackend:\"default\"\r\n"},
      {"off and never on: untouched", "26.2", false, "fov:70\n", std::nullopt},
      {"a drop without Vulkan: untouched", "26.1", true, "fov:70\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path game = paths::instances_dir() / c.drop;
    fs::create_directories(game);
    std::error_code ec;
    fs::remove(game / "options.txt", ec);
    if (c.before) write(game / "options.txt", *c.before);
    ASSERT_TRUE(launch::read_renderer_preference(game, c.drop, c.prefer_vulkan).ok());
    EXPECT_EQ(read(game / "options.txt"), c.after ? *c.after : c.before.value_or("<none>"));
  }
  // The folder exists and a missing options.txt is no error, as the second case shows, so it is
  // the drop name with a path in it that is refused.
  EXPECT_FALSE(launch::read_renderer_preference(paths::instances_dir(), "../26.2", true).ok());
}

}  // namespace
