// The library commands as the page calls them: import (Base64 and dropped file), list, remove,
// model change.
#include <gtest/gtest.h>

#include "commands/dropped_files.hpp"
#include "skin_fixture.hpp"
#include "test_state.hpp"

namespace {

namespace fs = std::filesystem;
using skintest::SkinFlow;

// Equal seeds must give equal bytes: the listing test builds png(1) a second time to compare it
// with what the library returns.
std::string png(std::uint32_t seed) { return fakes::png::image(64, 64, seed); }

// Checks how import tidies its input. The name "skin_of-the_week.png" loses its "skin_" and
// extension and gets spaces, giving "of the week"; "Dr. Who" is cut at its dot to "Dr"; and " SLIM
// " is stored as "slim".
TEST_F(SkinFlow, ImportThenListInLibraryOrder) {
  std::string first = import(png(1), "skin_of-the_week.png", "classic");
  std::string second = import(png(2), "Dr. Who", " SLIM ");
  lib::Outcome listed = call("skins_list");
  ASSERT_TRUE(listed.resolved) << listed.body;
  nlohmann::json list = body(listed);
  ASSERT_EQ(list.size(), 2u);
  // Newest first: the second import stands at index 0.
  EXPECT_EQ(list[0]["file"], second);
  EXPECT_EQ(list[0]["name"], "Dr");
  EXPECT_EQ(list[0]["variant"], "slim");
  EXPECT_EQ(list[1]["name"], "of the week");
  EXPECT_EQ(list[1]["png"], fakes::skins::base64(png(1)));
  std::vector<std::string> keys;
  // A plain nlohmann::json object sorts its keys, so the reply's text is parsed again as
  // ordered_json to see the order in which the fields were sent.
  nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(listed.body);
  for (auto& [k, v] : ordered[0].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "name", "variant", "added", "png"}));
}

TEST_F(SkinFlow, ImportRefusals) {
  struct Case {
    std::string what, text, variant, sentence;
  };
  std::string good = fakes::skins::base64(png(1));
  // The padding case needs a picture whose Base64 ends in '='; without one, find returns npos and
  // the text stays whole. The long text is valid Base64, so only its length can refuse it: 262,144
  // bytes encode to 349,528 characters, and this is one group of four more.
  std::vector<Case> cases = {
      {"a data URL", "data:image/png;base64," + good, "classic", "That image didn't come through intact."},
      {"missing padding", good.substr(0, good.find('=')), "classic", "That image didn't come through intact."},
      {"text longer than any skin", std::string(349'532, 'A'), "classic",
       "That file is far too big for a skin — skins are a few kilobytes."},
      {"not a skin's size", fakes::skins::base64(fakes::png::image(32, 64)), "classic",
       "A skin has to be 64×64 pixels (or the old 64×32) — this one is 32×64."},
      {"an unknown model", good, "alex", "Unknown skin model 'alex'."},
  };
  for (const Case& c : cases) {
    lib::Outcome o = call("skin_import", {{"name", "x"}, {"pngBase64", c.text}, {"variant", c.variant}});
    ASSERT_FALSE(o.resolved) << c.what;
    EXPECT_EQ(body(o)["message"], c.sentence) << c.what;
  }
  // A refused import must leave no entry behind.
  EXPECT_EQ(body(call("skins_list")), nlohmann::json::array());
}

// Seeds 0 to 60 make 61 imports. files[0] drops out, so the newest, files[60], is at index 0 and
// files[1] at index 59; the dropped skin's file leaves the disk too.
TEST_F(SkinFlow, SixtyFirstImportKeepsTheSixtyNewest) {
  std::vector<std::string> files;
  for (std::uint32_t i = 0; i < 61; ++i) files.push_back(import(png(i)));
  nlohmann::json list = body(call("skins_list"));
  ASSERT_EQ(list.size(), 60u);
  EXPECT_EQ(list[0]["file"], files[60]);
  EXPECT_EQ(list[59]["file"], files[1]);
  EXPECT_FALSE(fs::exists(library() / files[0]));
}

TEST_F(SkinFlow, ListingLeavesOutFilesDeletedByHand) {
  std::string a = import(png(1));
  std::string b = import(png(2));
  fs::remove(library() / a);
  nlohmann::json list = body(call("skins_list"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["file"], b);
  // Read after the listing on purpose: skins_list must also have dropped the entry from
  // library.json, not just from its reply.
  EXPECT_EQ(support::read(library() / "library.json").find(a), std::string::npos);
}

TEST_F(SkinFlow, RemoveAndSetVariant) {
  std::string a = import(png(1));
  // Removing an unknown file succeeds with null, while changing the model of one is refused
  // further down.
  lib::Outcome unknown = call("skin_remove", {{"file", "nothing.png"}});
  EXPECT_TRUE(unknown.resolved);
  EXPECT_EQ(unknown.body, "null");
  EXPECT_TRUE(call("skin_set_variant", {{"file", a}, {"variant", "Slim"}}).resolved);
  EXPECT_EQ(body(call("skins_list"))[0]["variant"], "slim");
  lib::Outcome gone = call("skin_set_variant", {{"file", "nothing.png"}, {"variant", "slim"}});
  EXPECT_EQ(body(gone)["message"], "That skin is no longer in your library.");
  EXPECT_TRUE(call("skin_remove", {{"file", a}}).resolved);
  EXPECT_EQ(body(call("skins_list")), nlohmann::json::array());
  EXPECT_FALSE(fs::exists(library() / a));
}

TEST_F(SkinFlow, ImportFileReadsOnlyDroppedPngs) {
  fs::path dir = support::home() / "dropped";
  fs::path skin_file = dir / "My Skin.png";
  support::write(skin_file, png(5));
  fs::path big = dir / "big.png";
  // One byte over 256 KiB.
  support::write(big, fakes::png::pad_to(png(6), 262'145));
  fs::path text = dir / "notes.txt";
  // Real PNG bytes under a .txt name, so the refusal can only come from the path.
  support::write(text, png(7));
  auto path = [](const fs::path& p) { return p.string(); };

  // Not dropped yet: refused without a read.
  lib::Outcome before = call("skin_import_file", {{"path", path(skin_file)}, {"variant", "classic"}});
  ASSERT_FALSE(before.resolved);
  EXPECT_EQ(body(before)["message"], "Couldn't read that file.");

  // gone.png is noted but never written, so its refusal comes from the missing file and not from
  // the list of drops. The call after this repeats the refused one, with only the note changed.
  fakes::test_state().subsystem<lib::DroppedFiles>().note({path(skin_file), path(big), path(text), path(dir / "gone.png")});
  lib::Outcome ok = call("skin_import_file", {{"path", path(skin_file)}, {"variant", "classic"}});
  ASSERT_TRUE(ok.resolved) << ok.body;
  EXPECT_EQ(body(ok)["name"], "My Skin");

  struct Case {
    std::string what;
    fs::path p;
    std::string sentence;
  };
  std::vector<Case> cases = {
      {"over the cap", big, "That file is far too big for a skin — skins are a few kilobytes."},
      {"not a .png path", text, "Couldn't read that file."},
      {"dropped, then gone", dir / "gone.png", "Couldn't read that file."},
      {"a relative path", "My Skin.png", "Couldn't read that file."},
  };
  for (const Case& c : cases) {
    lib::Outcome o = call("skin_import_file", {{"path", path(c.p)}, {"variant", "classic"}});
    ASSERT_FALSE(o.resolved) << c.what;
    EXPECT_EQ(body(o)["message"], c.sentence) << c.what;
  }
}

}  // namespace
