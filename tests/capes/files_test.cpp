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
    // The folder has to start empty, because the tests expect exact file names and count what was
    // written.
    fs::remove_all(downloads);
    fs::create_directories(downloads);
  }
  lib::Outcome save(const std::string& name, const std::string& png) {
    return call("cape_save_png", {{"name", name}, {"pngBase64", base64(png)}});
  }
  fs::path downloads;
};

// Names and images are checked before anything reaches the disk; the count at the end would show a
// file left behind by a refusal.
TEST_F(Files, SavedNamesNeverOverwrite) {
  lib::Outcome first = save("x.png", sheet());
  ASSERT_TRUE(first.resolved) << first.body;
  EXPECT_EQ(body(first), (downloads / "x.png").string());
  // The second sheet is 128×64, so the read below can tell that the first file still holds its own
  // 64×32 picture.
  EXPECT_EQ(body(save("x.png", sheet(128, 64))), (downloads / "x (2).png").string());
  EXPECT_EQ(support::read(downloads / "x.png"), sheet());
  // The space and the exclamation mark are dropped from the name, and the save goes ahead.
  EXPECT_EQ(body(save("My Cape!.png", sheet())), (downloads / "MyCape.png").string());

  // An upper-case extension, an empty stem, leading dots, path separators and an ending other than
  // .png are all refused with the same sentence, not repaired.
  for (std::string bad : {"cape.PNG", ".png", "..x.png", "a/../b.png", "../../etc/x.png", "x.png.txt"}) {
    lib::Outcome o = save(bad, sheet());
    ASSERT_FALSE(o.resolved) << bad;
    EXPECT_EQ(body(o)["message"], "That file needs a plain PNG name.") << bad;
  }
  // The name y.png is fine here and in the next call, so the refusals come from the picture: a
  // square sheet, then text that isn't base64.
  EXPECT_EQ(body(save("y.png", sheet(64, 64)))["message"],
            "A cape has to be twice as wide as it is tall — 64×32, 128×64, 256×128 or 512×256. This one is 64×64.");
  EXPECT_EQ(body(call("cape_save_png", {{"name", "y.png"}, {"pngBase64", "%%"}}))["message"],
            "That image didn't come through intact.");
  // The three are x.png, x (2).png and MyCape.png.
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(downloads)) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);  // refusals wrote nothing
}

TEST_F(Files, OnlySavedSheetsInsideDownloadsAreRevealed) {
  // With `true` as the opener and no session bus address, a reveal can succeed without a desktop
  // to show it on.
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
  // The elsewhere file and the link's target hold a proper sheet, so it is their real location
  // that gets them refused: the `..` path starts with the Downloads folder as text, and the link
  // lies in it, but both lead outside. The folder has the right ending without being a file. A
  // missing file inside Downloads gets a sentence of its own.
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
  // The largest sheet a cape may be, 512×256 pixels of four bytes, padded to exactly 262,144
  // bytes.
  support::write(good, fakes::png::pad_to(fakes::png::encode(512, 256, std::string(512 * 256 * 4, '\x7f')), 262'144));
  fs::path garbage = dir / "garbage.png";
  support::write(garbage, std::string(300'000, 'x'));
  fs::path text = dir / "text.png";
  support::write(text, "hello");
  fs::create_directories(dir / "folder.png");
  // Larger than any picture the editor takes, told from its size alone (a sparse file).
  fs::path huge = dir / "huge.png";
  support::write(huge, "");
  // One byte past the limit, which the message below still rounds to 64.0 MB.
  fs::resize_file(huge, capes::MAX_IMPORT_BYTES + 1);

  // The file exists and is a good PNG, yet it is refused until it has been noted as dropped. The
  // sentence is the same as for a missing file, so the answer doesn't tell whether the path
  // exists.
  EXPECT_EQ(body(call("cape_import_file", {{"path", good.string()}}))["message"], "That file can't be read.");
  // The bad paths are noted as well, so that the folder, the broken pictures and the oversized
  // file are refused for what they are and not for being undropped.
  fakes::test_state().subsystem<lib::DroppedFiles>().note({good.string(), garbage.string(), text.string(),
                                                           (dir / "folder.png").string(), (dir / "gone.png").string(),
                                                           huge.string()});
  lib::Outcome ok = call("cape_import_file", {{"path", good.string()}});
  ASSERT_TRUE(ok.resolved) << ok.body;
  // The import hands back the file's own bytes in base64, without encoding the picture again.
  EXPECT_EQ(body(ok), base64(support::read(good)));

  struct Case {
    fs::path path;
    std::string message;
  };
  // The two unreadable files are 300,000 and 5 bytes long: the content decides, not the size.
  std::vector<Case> cases = {
      {garbage, "That isn't a readable PNG image."},
      {text, "That isn't a readable PNG image."},
      {dir / "folder.png", "That isn't a file."},
      {dir / "gone.png", "That file can't be read."},
      {huge, "That image is 64.0 MB — the cape editor takes pictures up to 64 MB."},
  };
  for (const Case& c : cases) EXPECT_EQ(body(call("cape_import_file", {{"path", c.path.string()}}))["message"], c.message) << c.path;
}

// The editor scales an imported picture onto the sheet: pictures of any shape and of more than a
// cape's 256 KB come back whole; only the upload holds a cape to its size and shape.
TEST_F(Files, ImportHandsOverPicturesOfAnyShapeAndSize) {
  fs::path dir = support::home() / "pictures";
  struct Case {
    const char* name;
    std::string png;
  };
  // None of the three would pass as a cape: two aren't twice as wide as tall by being square or
  // tall, and the photo is 4:3. The upper-case extension of tall.PNG is accepted here, although
  // cape_save_png refuses one in a name.
  std::vector<Case> cases = {
      {"square.png", fakes::png::image(300, 300, 3)},
      {"photo.png", fakes::png::image(1600, 1200, 4, {.compression = 0})},
      {"tall.PNG", fakes::png::image(40, 900, 5)},
  };
  for (const Case& c : cases) {
    fs::path p = dir / c.name;
    support::write(p, c.png);
    fakes::test_state().subsystem<lib::DroppedFiles>().note({p.string()});
    lib::Outcome o = call("cape_import_file", {{"path", p.string()}});
    ASSERT_TRUE(o.resolved) << c.name << ": " << o.body;
    EXPECT_EQ(body(o), base64(c.png)) << c.name;
  }
  // Guards the test's own premise: if the photo came out smaller than the cape limit, its import
  // would prove nothing about size.
  EXPECT_GT(cases[1].png.size(), capes::MAX_CAPE_BYTES);
}

}  // namespace
