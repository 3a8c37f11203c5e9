// get_mod_pins and get_mod_conflicts through the command dispatcher, on the built-in catalogue
// and a settings.json in a private data folder.
#include <gtest/gtest.h>

#include <regex>

#include "paths/paths.hpp"
#include "support/call.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;

namespace {

using support::call;

void write_settings(const std::string& json) {
  ASSERT_TRUE(util::write_file_atomic(paths::data_dir() / "settings.json", json).ok());
}

util::json::Json reply(const lib::Outcome& o) {
  EXPECT_TRUE(o.resolved) << o.body;
  return util::json::Json::parse(o.body);
}

std::vector<std::string> slugs(const util::json::Json& pins) {
  std::vector<std::string> out;
  for (const auto& p : pins) out.push_back(p["slug"].get<std::string>());
  return out;
}

const char* kExtra = R"({"slug":"added-mod","name":"Added Mod","summary":"An addition.","pins":{"26.2":
  {"version_number":"1.0","channel":"release","filename":"added-1.0.jar",
   "url":"https://cdn.modrinth.com/data/AAAAAAAA/versions/BBBBBBBB/added-1.0.jar","sha512":"ab","size":3}},
  "incompatible":["xaeros-minimap"],"requires":[],"required_by":[],"auto_dep":false,"forced":false})";

}  // namespace

TEST(ModListCommands, PinsOfADrop) {
  write_settings("{}");
  lib::Outcome o = call("get_mod_pins", R"({"dropId":"26.2"})");
  util::json::Json pins = reply(o);
  ASSERT_EQ(pins.size(), 33u);
  // Every entry has the nineteen keys, in order, absent texts as null.
  const std::vector<std::string> keys = {"slug", "name", "kind", "default_on", "requires", "channel", "version_number",
                                         "filename", "url", "sha512", "size", "icon", "blurb", "about", "page",
                                         "license", "author", "warning", "extra"};
  for (const auto& p : pins) {
    std::vector<std::string> got;
    for (auto it = p.begin(); it != p.end(); ++it) got.push_back(it.key());
    EXPECT_EQ(got, keys);
    EXPECT_TRUE(p["license"].is_null());
    EXPECT_FALSE(p["extra"].get<bool>());
  }
  EXPECT_EQ(pins[0]["slug"], "fabric-api");
  EXPECT_TRUE(pins[7]["icon"].is_null());  // badoptimizations has no icon
  // A repeat answers the same bytes.
  EXPECT_EQ(call("get_mod_pins", R"({"dropId":"26.2"})").body, o.body);
  EXPECT_EQ(o.body.find("\": "), std::string::npos);  // compact: no white space between tokens
  EXPECT_EQ(o.body.find("\n"), std::string::npos);
}

// Every drop lists each of its mods with a download: a file name, an address on the mod CDN and a
// SHA-512, and a size or null where no source gives one; nothing reads "not pinned yet".
TEST(ModListCommands, EveryDropListsPinnedDownloads) {
  write_settings("{}");
  const std::regex hex128("[0-9a-f]{128}");
  for (const char* drop : {"26.1", "26.1.1", "26.1.2", "26.2"}) {
    lib::Outcome o = call("get_mod_pins", std::string(R"({"dropId":")") + drop + "\"}");
    util::json::Json pins = reply(o);
    EXPECT_EQ(o.body.find("not pinned yet"), std::string::npos) << drop;
    std::size_t sizeless = 0;
    for (const auto& p : pins) {
      const std::string slug = p["slug"].get<std::string>();
      EXPECT_TRUE(p["filename"].is_string()) << drop << " " << slug;
      EXPECT_EQ(p["url"].get<std::string>().rfind("https://cdn.modrinth.com/data/", 0), 0u) << drop << " " << slug;
      EXPECT_TRUE(std::regex_match(p["sha512"].get<std::string>(), hex128)) << drop << " " << slug;
      if (p["size"].is_null()) {
        ++sizeless;
      } else {
        EXPECT_GT(p["size"].get<std::uint64_t>(), 0u) << drop << " " << slug;
      }
    }
    EXPECT_GT(sizeless, 0u) << drop;
  }
}

TEST(ModListCommands, RemovedAndAddedMods) {
  write_settings(std::string(R"({"removed_mods":["journeymap","sodium","added-mod"],"optional_mods":{"iris":false},)"
                             R"("extra_mods":[)") + kExtra + "]}");
  util::json::Json pins = reply(call("get_mod_pins", R"({"dropId":"26.2"})"));
  auto s = slugs(pins);
  EXPECT_EQ(std::count(s.begin(), s.end(), "journeymap"), 0);  // a removed curated optional mod leaves
  EXPECT_EQ(std::count(s.begin(), s.end(), "sodium"), 1);      // a required one stays
  ASSERT_EQ(s.back(), "added-mod");                            // an added mod stays, removed or not
  EXPECT_EQ(pins.back()["kind"], "optional");
  EXPECT_TRUE(pins.back()["default_on"].get<bool>());
  EXPECT_TRUE(pins.back()["extra"].get<bool>());
  EXPECT_EQ(pins.back()["blurb"], "An addition.");
  EXPECT_EQ(pins.back()["about"], "An addition.");
  for (const auto& p : pins)
    if (p["slug"] == "iris") {
      EXPECT_TRUE(p["default_on"].get<bool>());  // switched off, still listed as it is
    }

  // Conflicts: journeymap removed leaves the mouse rule; the addition meets Xaero's Minimap.
  lib::Outcome c = call("get_mod_conflicts", R"({"dropId":"26.2"})");
  ASSERT_TRUE(c.resolved) << c.body;
  EXPECT_EQ(c.body,
            R"([{"mods":["mouse-tweaks","mouse-wheelie"],"reason":"Both rebind the scroll wheel and drag actions in )"
            R"(your inventory, so they fight over the same clicks.","prefer":"mouse-tweaks"},)"
            R"({"mods":["added-mod","xaeros-minimap"],"reason":"Added Mod is marked incompatible with Xaero's Minimap )"
            R"(on Modrinth — the game won't run right with both.","prefer":"xaeros-minimap"}])");
  EXPECT_EQ(call("get_mod_conflicts", R"({"dropId":"26.2"})").body, c.body);
}

TEST(ModListCommands, FreshSettingsAnswerAllThreeRulesInEveryDrop) {
  write_settings("{}");
  for (const char* drop : {"26.1", "26.1.1", "26.1.2", "26.2"}) {
    util::json::Json rules = reply(call("get_mod_conflicts", std::string(R"({"dropId":")") + drop + "\"}"));
    ASSERT_EQ(rules.size(), 3u) << drop;
    EXPECT_EQ(rules[0]["mods"], util::json::Json::array({"xaeros-minimap", "journeymap"}));
    EXPECT_EQ(rules[2]["prefer"], "mouse-tweaks");
  }
}

TEST(ModListCommands, UnknownDropAndBadArguments) {
  write_settings(std::string(R"({"extra_mods":[)") + kExtra + "]}");
  for (const char* command : {"get_mod_pins", "get_mod_conflicts"}) {
    for (const char* drop : {"26.3", "26.2.0", ""}) {
      lib::Outcome o = call(command, std::string(R"({"dropId":")") + drop + "\"}");
      EXPECT_FALSE(o.resolved);
      EXPECT_EQ(o.body, std::string(R"({"kind":"state","message":"No mod set pinned for )") + drop + "\"}") << command;
    }
    lib::Outcome missing = call(command, "{}");
    EXPECT_FALSE(missing.resolved);
    EXPECT_EQ(missing.body, std::string("\"invalid args `dropId` for command `") + command + "`: command " + command +
                                " missing required key dropId\"");
  }
}
