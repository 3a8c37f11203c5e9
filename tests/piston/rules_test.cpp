/*
 * Tests how rule lists are decided for a platform and how a library's file location is worked out
 * and checked. The rule tests run JSON through the reader first, so they cover reading and
 * deciding together. The path tests go step by step: from coordinate to relative path, from
 * relative path to accepted components, and then through library_file, whose results show both
 * steps combined under a root.
 */
#include <gtest/gtest.h>

#include "piston/library.hpp"
#include "util/relative_path.hpp"
#include "piston/rules.hpp"
#include "util/json.hpp"

using namespace piston;

namespace {

// Returns an optional because rules_allow tells a missing list from an empty one. The checks are
// EXPECT since the ASSERT macros return without a value and so need a void function.
std::optional<std::vector<Rule>> rules_of(const char* json) {
  auto doc = util::json::Document::parse(json);
  EXPECT_TRUE(doc.ok());
  std::vector<Rule> rules;
  auto st = read_rule_list(doc->root(), rules);
  EXPECT_TRUE(st.ok()) << st.error().message;
  return rules;
}

struct RuleCase {
  const char* rules;
  bool windows;  // answer on 64-bit Windows
  bool linux;    // answer on 64-bit Linux
};

TEST(Rules, ListsOnWindowsAndLinux) {
  // The last matching rule decides: allow, then disallow for windows, refuses Windows, and the
  // reverse order allows it. When no rule matches, a non-empty list refuses, while an empty one
  // allows. Names are compared with their case, the `version` pattern has no effect (`no match`
  // still allows Windows), and a feature the caller has not set counts as false. Where `f` is
  // given twice, the later true counts.
  const RuleCase cases[] = {
      {"[]", true, true},
      {R"([{"action":"allow"},{"action":"disallow","os":{"name":"windows"}}])", false, true},
      {R"([{"action":"disallow","os":{"name":"windows"}},{"action":"allow"}])", true, true},
      {R"([{"action":"allow","os":{"name":"osx"}}])", false, false},
      {R"([{"action":"allow","os":{"name":"Windows"}}])", false, false},
      {R"([{"action":"allow","os":{"name":"windows","arch":"x86"}}])", false, false},
      {R"([{"action":"allow","os":{"name":"windows","arch":"x64"}}])", true, false},
      {R"([{"action":"allow","os":{"arch":"x64"}}])", true, true},
      {R"([{"action":"allow","os":{"arch":"arm64"}}])", false, false},
      {R"([{"action":"allow","os":{"name":"windows","version":"^10\\."}}])", true, false},
      {R"([{"action":"allow","os":{"name":"windows","version":"no match"}}])", true, false},
      {R"([{"action":"allow","os":{"name":"linux"}}])", false, true},
      {R"([{"action":"Allow"}])", false, false},
      {R"([{"action":""}])", false, false},
      {R"([{"action":"allow","features":{"is_demo_user":true}}])", false, false},
      {R"([{"action":"allow","features":{"is_demo_user":false}}])", true, true},
      {R"([{"action":"allow","features":{}}])", true, true},
      {R"([{"action":"allow","features":{"f":false,"f":true}}])", false, false},
      {R"([{"action":"allow","os":{"name":"windows"},"features":{"has_custom_resolution":true}}])", false, false},
  };
  for (const RuleCase& c : cases) {
    auto rules = rules_of(c.rules);
    EXPECT_EQ(rules_allow(rules, {}, platform::windows_x64()), c.windows) << c.rules;
    EXPECT_EQ(rules_allow(rules, {}, platform::linux_x64()), c.linux) << c.rules;
  }
  EXPECT_TRUE(rules_allow(std::nullopt, {}, platform::windows_x64()));
}

TEST(Rules, FeaturesTheCallerSets) {
  // The first call leaves `is_demo_user` unset, which satisfies the wanted false. The second sets
  // it to true, so the only rule no longer matches and the list refuses.
  auto rules = rules_of(R"([{"action":"allow","features":{"has_custom_resolution":true,"is_demo_user":false}}])");
  EXPECT_TRUE(rules_allow(rules, {{"has_custom_resolution", true}}, platform::windows_x64()));
  EXPECT_FALSE(rules_allow(rules, {{"has_custom_resolution", true}, {"is_demo_user", true}}, platform::windows_x64()));
}

TEST(Libraries, RelativePathFromCoordinate) {
  // Dots become slashes in the group only; the version keeps its own. Fewer than three parts give
  // no path, a fourth becomes the file name's suffix, and a fifth is ignored.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"com.mojang:brigadier:1.3.10", "com/mojang/brigadier/1.3.10/brigadier-1.3.10.jar"},
      {"org.lwjgl:lwjgl:3.3.3:natives-windows", "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-windows.jar"},
      {"a.b:c:1:d:ignored", "a/b/c/1/c-1-d.jar"},
      {"net.fabricmc:fabric-loader", std::nullopt},
      {"justaname", std::nullopt},
      {"::", "///-.jar"},  // checks nothing; the caller refuses the rooted result
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(library_relative_path(name), path) << name;
}

TEST(RelativePaths, RefusedAndAccepted) {
  // Both slashes separate on every system, and empty or `.` components are skipped, but at least
  // one real component must remain. A drive prefix is refused at the start only, so `a/C:/b`
  // passes.
  const std::pair<const char*, bool> cases[] = {
      {"bin/javaw.exe", true},
      {"bin\\javaw.exe", true},
      {"./bin/java", true},
      {"lib//modules", true},
      {"a/C:/b", true},
      {"..", false},
      {"bin/../../x", false},
      {"bin\\..\\..\\x", false},
      {"/etc/passwd", false},
      {"\\Windows\\x", false},
      {"\\\\server\\share\\x", false},
      {"\\\\.\\device", false},
      {"\\\\?\\C:\\x", false},
      {"C:\\x", false},
      {"C:x", false},
      {"c:/x", false},
      {"", false},
      {".", false},
      {"./", false},
      {"//", false},
      {"./.", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(util::split_relative_path(path).has_value(), ok) << path;
  EXPECT_EQ(util::join_relative("/data/java/delta", "bin\\server\\jvm.dll"), std::filesystem::path("/data/java/delta/bin/server/jvm.dll"));
  // Path equality compares component by component without normalizing, so this holds only if the
  // `.` parts were really dropped.
  EXPECT_EQ(util::join_relative("/r", "./a/./b"), std::filesystem::path("/r/a/b"));
}

TEST(Libraries, FileLocationsAreCheckedRelativePaths) {
  auto with_path = [](std::string path) {
    Library l;
    // The name alone would give a valid path, so the refusals below also show that a bad `path` is
    // not replaced by the one derived from the name.
    l.name = "com.mojang:brigadier:1.3.10";
    l.downloads = LibraryDownloads{Artifact{"s", 1, "u", std::move(path)}};
    return l;
  };
  const std::filesystem::path root = "/data/libraries";
  EXPECT_EQ(*library_file(with_path("com/mojang/brigadier/1.3.10/brigadier-1.3.10.jar"), root),
            root / "com/mojang/brigadier/1.3.10/brigadier-1.3.10.jar");
  EXPECT_EQ(*library_file(with_path("com\\mojang\\b.jar"), root), root / "com/mojang/b.jar");
  Library derived;
  derived.name = "org.ow2.asm:asm:9.8";
  EXPECT_EQ(*library_file(derived, root), root / "org/ow2/asm/asm/9.8/asm-9.8.jar");

  // The last case would still end up below the root (a/../1 is 1), yet any `..` component is
  // enough to refuse it.
  const std::pair<Library, std::string> refused[] = {
      {with_path("../../../.bashrc"), "Unsafe library path: ../../../.bashrc"},
      {with_path("C:\\evil.jar"), "Unsafe library path: C:\\evil.jar"},
      {with_path("/etc/evil.jar"), "Unsafe library path: /etc/evil.jar"},
      {with_path("\\\\host\\share\\x.jar"), "Unsafe library path: \\\\host\\share\\x.jar"},
      {Library{"no-coordinate", std::nullopt, std::nullopt, std::nullopt}, "Library without path: no-coordinate"},
      {Library{"a:..:1", std::nullopt, std::nullopt, std::nullopt}, "Unsafe library path: a/../1/..-1.jar"},
  };
  for (const auto& [library, message] : refused) {
    auto r = library_file(library, root);
    ASSERT_FALSE(r.ok()) << message;
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(r.error().message, message);
  }
}

}  // namespace
