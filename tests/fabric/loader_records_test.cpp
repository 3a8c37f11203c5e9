/*
 * Tests the parsers and the chooser in fabric/loader_records.hpp on literal JSON, with no server
 * or disk involved. A loader list goes through parse_loader_list and then choose_loader, while a
 * profile goes through parse_profile. Failures come back as a result whose error message is
 * compared as exact text in the profile cases.
 */
#include <gtest/gtest.h>

#include "fabric/loader_records.hpp"

using namespace fabric;

namespace {

std::optional<std::string> pick(const char* list) {
  auto parsed = parse_loader_list(list);
  EXPECT_TRUE(parsed.ok()) << list;
  return choose_loader(*parsed);
}

TEST(LoaderList, Choice) {
  // The newest entry is unstable, so the first stable one wins: 0.17.0 is skipped and 0.16.14
  // beats the later 0.16.13.
  EXPECT_EQ(pick(R"([{"loader":{"version":"0.17.0","stable":false}},{"loader":{"version":"0.16.14","stable":true}},{"loader":{"version":"0.16.13","stable":true}}])"),
            "0.16.14");
  // With no stable entry at all the choice falls back to the first one listed.
  EXPECT_EQ(pick(R"([{"loader":{"version":"0.17.1","stable":false}},{"loader":{"version":"0.17.0","stable":false}}])"), "0.17.1");
  EXPECT_EQ(pick(R"([{"loader":{"version":"a"}},{"loader":{"version":"b","stable":true}}])"), "b");  // no flag: not stable
  EXPECT_EQ(pick(R"([{"loader":{"version":"0.16.14","stable":true},"intermediary":{"maven":"x"},"launcherMeta":{}}])"), "0.16.14");
  // An empty version is still a choice, unlike the empty list below, which gives nullopt. Refusing
  // such a text is the job of is_acceptable_loader_version.
  EXPECT_EQ(pick(R"([{"loader":{"version":""}}])"), "");
  EXPECT_EQ(pick("[]"), std::nullopt);

  // In order: no loader object, no version, text after the array, an object instead of an array,
  // and a string where a boolean belongs.
  const char* bad[] = {R"([{"intermediary":{}}])", R"([{"loader":{"stable":true}}])", R"([] x)", R"({})",
                       R"([{"loader":{"version":"1","stable":"yes"}}])"};
  for (const char* doc : bad) EXPECT_FALSE(parse_loader_list(doc).ok()) << doc;
}

TEST(LoaderVersion, OnlySafeTextsGoIntoAddressesAndNames) {
  // Letters, digits, dots, hyphens, underscores and a plus pass. Separators, query and escape
  // characters, a trailing dot or space, and the Windows device name "con" don't.
  const std::pair<const char*, bool> cases[] = {
      {"0.16.14", true}, {"0.17.0-beta.1+build_5", true}, {"", false}, {"0.16/../x", false},
      {"0.16\\x", false}, {"a:b", false}, {"0.16?x=1", false}, {"0.16#f", false}, {"0.16 ", false},
      {"0.16.", false}, {"..", false}, {"con", false}, {"0.16%2F", false},
  };
  for (const auto& [version, ok] : cases) EXPECT_EQ(is_acceptable_loader_version(version), ok) << version;
}

TEST(Profile, Reading) {
  auto full = parse_profile(R"({"id":"fabric-loader-0.16.14-26.1","inheritsFrom":"26.1","mainClass":"net.fabricmc.loader.impl.launch.knot.KnotClient",
    "arguments":{"game":[],"jvm":["-DFabricMcEmu= net.minecraft.client.main.Main "]},
    "libraries":[{"name":"net.fabricmc:fabric-loader:0.16.14","url":"https://maven.fabricmc.net/","sha1":"x","size":1}]})");
  ASSERT_TRUE(full.ok()) << full.error().message;
  EXPECT_EQ(full->main_class, "net.fabricmc.loader.impl.launch.knot.KnotClient");
  ASSERT_EQ(full->libraries.size(), 1u);
  EXPECT_EQ(full->libraries[0].url, "https://maven.fabricmc.net/");
  EXPECT_EQ(full->arguments->jvm.size(), 1u);

  auto bare = parse_profile(R"({"id":"p","mainClass":"M"})");
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(bare->arguments.has_value());
  EXPECT_TRUE(bare->libraries.empty());
  // An explicit null must read the same as a missing field.
  auto null_args = parse_profile(R"({"id":"p","mainClass":"M","arguments":null})");
  ASSERT_TRUE(null_args.ok());
  EXPECT_FALSE(null_args->arguments.has_value());
  // When only one half of the arguments is given, the other becomes an empty list, so callers need
  // no second presence check.
  auto only_jvm = parse_profile(R"({"id":"p","mainClass":"M","arguments":{"jvm":["-X"]}})");
  ASSERT_TRUE(only_jvm.ok());
  EXPECT_TRUE(only_jvm->arguments->game.empty());
  auto only_game = parse_profile(R"({"id":"p","mainClass":"M","arguments":{"game":["--g"]}})");
  ASSERT_TRUE(only_game.ok());
  EXPECT_TRUE(only_game->arguments->jvm.empty());

  const std::pair<const char*, const char*> bad[] = {
      {R"({"id":"p"})", "missing field `mainClass`"},
      {R"({"mainClass":"M"})", "missing field `id`"},
      {R"({"id":"p","mainClass":"M","mainClass":"M"})", "duplicate field `mainClass`"},
      {R"({"id":"p","mainClass":7})", "invalid type: integer `7`, expected a string"},
      {R"({"id":"p","mainClass":"M","libraries":[{"url":"u"}]})", "missing field `name`"},
      {R"({"id":"p","mainClass":"M","arguments":{"jvm":[1]}})", "invalid type: integer `1`, expected a string"},
  };
  for (const auto& [doc, error] : bad) {
    auto r = parse_profile(doc);
    // Stops here on an unexpected success, because the next line reads the error.
    ASSERT_FALSE(r.ok()) << doc;
    EXPECT_EQ(r.error().message, error) << doc;
  }
  EXPECT_FALSE(parse_profile(R"({"id":"p","mainClass":"M"} x)").ok());
}

}  // namespace
