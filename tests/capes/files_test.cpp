// Saving sheets to the Downloads folder, revealing them, and the editor's file import.
#include <gtest/gtest.h>

#include <cstdlib>

#include "capes/capes.hpp"
#include "cape_fixture.hpp"
#include "commands/dropped_files.hpp"
#include "platform/opener.hpp"
#include "test_state.hpp"

namespace {

namespace fs = std::filesystem;
using capetest::base64;
using capetest::CapeFlow;
using capetest::sheet;

class Files : public CapeFlow {
 protected:
  void SetUp() override {
    CapeFlow::SetUp();
    downloads = support::home() / "Downloads";
    fs::remove_all(downloads);
    fs::create_directories(downloads);
  }
  lib::Outcome save(const std::string& name, const std::string& png) {
    return call("cape_save_png", {{"name", name}, {"pngBase64", base64(png)}});
  }
  fs::path downloads;
};

TEST_F(Files, SavedNamesNeverOverwrite) {
  lib::Outcome first = save("x.png", sheet());
  ASSERT_TRUE(first.resolved) << first.body;
  EXPECT_EQ(body(first), (downloads / "x.png").string());
  EXPECT_EQ(body(save("x.png", sheet(128, 64))), (downloads / "x (2).png").string());
  EXPECT_EQ(support::read(downloads / "x.png"), sheet());
  EXPECT_EQ(body(save("My Cape!.png", sheet())), (downloads / "MyCape.png").string());

  for (std::string bad : {"cape.PNG", ".png", "..x.png", "a/../b.png", "../../etc/x.png", "x.png.txt"}) {
    lib::Outcome o = save(bad, sheet());
    ASSERT_FALSE(o.resolved) << bad;
    EXPECT_EQ(body(o)["message"], "That file needs a plain PNG name.") << bad;
  }
  EXPECT_EQ(body(save("y.png", sheet(64, 64)))["message"],
            "A cape has to be twice as wide as it is tall — 64×32, 128×64, 256×128 or 512×256. This one is 64×64.");
  EXPECT_EQ(body(call("cape_save_png", {{"name", "y.png"}, {"pngBase64", "%%"}}))["message"],
            "That image didn't come through intact.");
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(downloads)) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);  // refusals wrote nothing
}

TEST_F(Files, OnlySavedSheetsInsideDownloadsAreRevealed) {
  fakes::test_state().subsystem<platform::Opener>().set_program("true");
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  std::string saved = body(save("x.png", sheet()));
  EXPECT_TRUE(call("cape_reveal_png", {{"path", saved}}).resolved);

  support::write(support::home() / "elsewhere" / "x.png", sheet());
  support::write(downloads / "notes.txt", "x");
  fs::create_directories(downloads / "folder.png");
  fs::create_symlink(support::home() / "elsewhere" / "x.png", downloads / "link.png");
  struct Case {
    fs::path path;
    std::string message;
  };
  std::vector<Case> cases = {
      {support::home() / "elsewhere" / "x.png", "That isn't a saved cape sheet."},
      {downloads / ".." / "elsewhere" / "x.png", "That isn't a saved cape sheet."},
      {downloads / "link.png", "That isn't a saved cape sheet."},
      {downloads / "folder.png", "That isn't a saved cape sheet."},
      {downloads / "notes.txt", "That isn't a saved cape sheet."},
      {downloads / "gone.png", "That file isn't there any more."},
  };
  for (const Case& c : cases) {
    lib::Outcome o = call("cape_reveal_png", {{"path", c.path.string()}});
    ASSERT_FALSE(o.resolved) << c.path;
    EXPECT_EQ(body(o)["message"], c.message) << c.path;
  }
  fakes::test_state().subsystem<platform::Opener>().set_program("");
}

TEST_F(Files, ImportReadsOnlyDroppedPngs) {
  fs::path dir = support::home() / "dropped";
  fs::path good = dir / "cape.png";
  support::write(good, fakes::png::pad_to(fakes::png::encode(512, 256, std::string(512 * 256 * 4, '\x7f')), 262'144));
  fs::path big = dir / "big.png";
  support::write(big, std::string(300'000, 'x'));
  fs::path text = dir / "text.png";
  support::write(text, "hello");
  fs::create_directories(dir / "folder.png");

  EXPECT_EQ(body(call("cape_import_file", {{"path", good.string()}}))["message"], "That file can't be read.");
  fakes::test_state().subsystem<lib::DroppedFiles>().note(
      {good.string(), big.string(), text.string(), (dir / "folder.png").string(), (dir / "gone.png").string()});
  lib::Outcome ok = call("cape_import_file", {{"path", good.string()}});
  ASSERT_TRUE(ok.resolved) << ok.body;
  EXPECT_EQ(body(ok), base64(support::read(good)));

  struct Case {
    fs::path path;
    std::string message;
  };
  std::vector<Case> cases = {
      {big, "That image is 292 KB — capes have to stay under 256 KB."},
      {text, "That isn't a readable PNG image."},
      {dir / "folder.png", "That isn't a file."},
      {dir / "gone.png", "That file can't be read."},
  };
  for (const Case& c : cases) EXPECT_EQ(body(call("cape_import_file", {{"path", c.path.string()}}))["message"], c.message) << c.path;
}

}  // namespace
