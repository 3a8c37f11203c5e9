// Versions, orderings, predicates and requirements, as tables of cases.
#include <gtest/gtest.h>

#include <random>

#include "mod_deps/requirement.hpp"
#include "mod_deps/version.hpp"

using mod_deps::ModVersion;
using mod_deps::VersionPredicate;
using Kind = VersionPredicate::Kind;

namespace {

// A text that does not parse records a failure but does not stop the test: the caller then carries
// on with a default-constructed version. When this expectation fails, later comparisons in the
// same case say nothing about the ordering or matching code.
ModVersion v(std::string_view text) {
  auto parsed = mod_deps::parse_version(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(ModVersion{});
}

std::optional<mod_deps::VersionRequirement> req(const util::json::Json& j) { return mod_deps::parse_requirement(j); }

// Wraps the requirement in a JSON string because parse_requirement takes a JSON value. An
// unreadable requirement is reported here and then yields false through the short circuit, so a
// row that expects false still fails instead of passing by accident.
bool admits(std::string_view requirement, std::string_view version) {
  auto r = req(util::json::Json(std::string(requirement)));
  EXPECT_TRUE(r) << requirement;
  return r && mod_deps::requirement_matches(*r, v(version));
}

}  // namespace

TEST(ModVersion, Reading) {
  struct Case {
    const char* text;
    std::vector<std::uint64_t> core;
    // Nothing means the text has no pre-release part, which is different from a list holding one
    // empty identifier: "2.0-" reads as the latter. The ordering table depends on that difference,
    // since "2.0-" has to sort as a pre-release.
    std::optional<std::vector<std::string>> pre;
  } cases[] = {
      {"1.20.4", {1, 20, 4}, std::nullopt},
      {"v0.5.8", {0, 5, 8}, std::nullopt},
      {" 3.1 ", {3, 1}, std::nullopt},
      {"\u00a03.1\u3000", {3, 1}, std::nullopt},
      {"1.02", {1, 2}, std::nullopt},
      {"0.5.8+mc1.20.1", {0, 5, 8}, std::nullopt},
      {"1.2.3+build-5", {1, 2, 3}, std::nullopt},
      {"1.0.0-beta.2", {1, 0, 0}, std::vector<std::string>{"beta", "2"}},
      {"1.0.0-rc-1", {1, 0, 0}, std::vector<std::string>{"rc-1"}},
      {"2.0-", {2, 0}, std::vector<std::string>{""}},
      {"1.0-a..b", {1, 0}, std::vector<std::string>{"a", "", "b"}},
      {"18446744073709551615", {18446744073709551615ull}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = mod_deps::parse_version(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(got->core, c.core) << c.text;
    EXPECT_EQ(got->pre, c.pre) << c.text;
  }
  // Each text sits just outside what the table above accepts. A lower-case v prefix reads but a
  // capital one does not, 18446744073709551615 fits 64 bits while the number one higher is refused
  // rather than wrapped, and digits outside ASCII do not count as digits.
  for (const char* bad : {"", "v", "V1.0", "1.", "1..2", "-1", "1.x", "1.2a", "18446744073709551616", " ", "+5",
                          ".1", "1.-2", "١.٢"})
    EXPECT_FALSE(mod_deps::parse_version(bad)) << '"' << bad << '"';
}

TEST(ModVersion, Ordering) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // -1 less, 0 equal, 1 greater
  } cases[] = {
      {"1.0", "1.0.0", 0},
      {"1.0.0-alpha", "1.0.0", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.2", "1.0.0-alpha.10", -1},
      {"1.0.0-1", "1.0.0-a", -1},
      {"1.0.0-Beta", "1.0.0-alpha", -1},
      {"2.0-", "2.0.0-alpha", -1},
      {"2.0-", "2.0.0-0", -1},
      {"1.10", "1.9", 1},
      {"1.0.1", "1.0", 1},
      {"18446744073709551615", "1", 1},
      {"1.0.0-007", "1.0.0-7", 0},
      // A numeric identifier ranks below any other, so the order stays transitive.
      {"1.0-2", "1.0-1a", -1},
      {"1.0-10", "1.0-1a", -1},
      {"1.0-2", "1.0-10", -1},
  };
  for (const auto& c : cases) {
    // The result is a comparison category that can only be tested against literal zero, so it is
    // folded into -1, 0 or 1 to be compared with the table and printed on failure.
    auto got = mod_deps::compare_versions(v(c.a), v(c.b));
    int order = got < 0 ? -1 : got > 0 ? 1 : 0;
    EXPECT_EQ(order, c.order) << c.a << " vs " << c.b;
    // The swapped comparison must give the negated order, so each pair needs listing only once.
    // For 1.10 against 1.9 the table says 1, and this line expects -1.
    auto back = mod_deps::compare_versions(v(c.b), v(c.a));
    EXPECT_EQ(back < 0 ? -1 : back > 0 ? 1 : 0, -c.order) << c.b << " vs " << c.a;
  }
}

// Antisymmetry and transitivity over many random versions built from the pieces that matter:
// short release lists with zeros, and pre-releases mixing empty, numeric and other identifiers.
TEST(ModVersion, OrderingIsATotalOrder) {
  // The seed is fixed and the engine's raw output is reduced with %, not passed through a
  // distribution. The standard fixes the engine's sequence but not that of the distributions, so a
  // failure repeats with the same versions on another platform.
  std::mt19937 rng(20260101);
  const std::vector<std::string> ids = {"", "0", "1", "2", "10", "007", "1a", "a", "alpha", "Beta", "rc-1", "-x", "9a"};
  auto random_version = [&] {
    ModVersion out;
    // One to three release numbers, each 0 to 2. The small range makes equivalent versions of
    // different length common, such as 1.0 and 1.0.0, and those are the pairs where an ordering
    // most easily contradicts itself.
    int n = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) out.core.push_back(rng() % 3);
    // The remainder is nonzero two times out of three, so about a third of the versions are plain
    // releases and get compared with pre-releases of the same numbers.
    if (rng() % 3) {
      std::vector<std::string> pre;
      int m = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < m; ++i) pre.push_back(ids[rng() % ids.size()]);
      out.pre = pre;
    }
    return out;
  };
  std::vector<ModVersion> vs;
  // The loops below are cubic in this count: 300 versions make 90,000 pairs and up to 27 million
  // triples, so raising it lengthens the test quickly.
  for (int i = 0; i < 300; ++i) vs.push_back(random_version());
  auto sign = [](std::weak_ordering o) { return o < 0 ? -1 : o > 0 ? 1 : 0; };
  int failures = 0;
  for (const auto& a : vs)
    for (const auto& b : vs) {
      int ab = sign(mod_deps::compare_versions(a, b));
      // The counter rises only when the check before it fails, because of the short circuit. It is
      // shared with the transitivity check, so at most four messages are printed in total however
      // many violations there are.
      if (ab != -sign(mod_deps::compare_versions(b, a)) && ++failures < 5)
        ADD_FAILURE() << "not antisymmetric: " << mod_deps::version_text(a) << " / " << mod_deps::version_text(b);
      // Only chains with a <= b are of interest. The opposite case is not lost, because the outer
      // loops also visit the same two versions with their roles swapped.
      if (ab > 0) continue;
      for (const auto& c : vs) {
        int bc = sign(mod_deps::compare_versions(b, c));
        if (bc > 0) continue;
        int ac = sign(mod_deps::compare_versions(a, c));
        // a <= b <= c implies a <= c, and a < c when either step is strict.
        bool ok = ac <= 0 && (ab == 0 && bc == 0 ? ac == 0 : ac < 0);
        if (!ok && ++failures < 5)
          ADD_FAILURE() << "not transitive: " << mod_deps::version_text(a) << " <= " << mod_deps::version_text(b)
                        << " <= " << mod_deps::version_text(c);
      }
    }
  // This reports the full number of violations, including those beyond the four that were printed.
  EXPECT_EQ(failures, 0);
}

TEST(VersionPredicate, Tokens) {
  struct Case {
    const char* token;
    std::optional<Kind> kind;  // nothing: invalid
  } cases[] = {
      {"*", Kind::any},       {"0.5.8", Kind::eq},    {"=0.5.8", Kind::eq},  {">=0.5", Kind::ge},
      {">0.5", Kind::gt},     {"<=0.5", Kind::le},    {"<0.5", Kind::lt},    {"^1.2.3", Kind::range},
      {"~1.2.3", Kind::range}, {"1.20.x", Kind::range}, {"1.20.X", Kind::range}, {"1.20.*", Kind::range},
      {"=1.20.x", Kind::range}, {"1.+5.x", Kind::range}, {"1.2-beta.x", Kind::eq},
      {"~1", std::nullopt},   {">=1.2.x", std::nullopt}, {"^1.x", std::nullopt}, {">=", std::nullopt},
      {"<=", std::nullopt},   {"<", std::nullopt},    {"=", std::nullopt},   {"^", std::nullopt},
      {"~", std::nullopt},    {">", std::nullopt},    {"||", std::nullopt},  {"~>1.2", std::nullopt},
      {".x", std::nullopt},   {"1.xx", std::nullopt}, {"v", std::nullopt},   {"^18446744073709551615", std::nullopt},
  };
  for (const auto& c : cases) {
    auto p = mod_deps::parse_predicate(c.token);
    // Validity is compared first, so a token that parses when it should not, or the reverse, fails
    // here. The condition below only guards the two dereferences.
    EXPECT_EQ(p.has_value(), c.kind.has_value()) << c.token;
    if (p && c.kind) {
      EXPECT_EQ(p->kind, *c.kind) << c.token;
    }
  }
  // The equals sign is optional: "=0.5.8" and "0.5.8" must produce predicates that compare equal,
  // not merely ones that match the same versions.
  auto eq = mod_deps::parse_predicate("=0.5.8");
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->version, v("0.5.8"));
  EXPECT_EQ(*mod_deps::parse_predicate("0.5.8"), *eq);
  // After a hyphen, x is an ordinary pre-release identifier and not a wildcard, which is why this
  // token is an exact match while "1.20.x" is a range.
  auto beta = mod_deps::parse_predicate("1.2-beta.x");
  EXPECT_EQ(beta->version.pre, (std::vector<std::string>{"beta", "x"}));
}

TEST(VersionRequirement, AdmitsAndRefuses) {
  struct Case {
    const char* requirement;
    const char* version;
    // An upper bound has to shut out the pre-releases of the bound as well. 2.0.0-alpha sorts
    // below 2.0.0, so a bare "less than 2.0.0" would let it through for ^1.2.3; the same holds for
    // 1.3.0-pre under ~1.2.3 and 1.21.0-pre1 under 1.20.x. The caret fixes the first number even
    // when it is zero, so ^0.4.1 admits 0.9.0.
    bool admitted;
  } cases[] = {
      {"^1.2.3", "1.9.0", true},        {"^1.2.3", "1.9.9", true},        {"^1.2.3", "2.0.0-alpha", false},
      {"^1.2.3", "2.0.0", false},        {"^1.2.3", "1.2.3-rc", false},    {"^1.2.3", "1.2.3", true},
      {"^0.4.1", "0.9.0", true},         {"^0.4.1", "1.0.0", false},       {"~1.2.3", "1.2.9", true},
      {"~1.2.3", "1.3.0", false},        {"~1.2.3", "1.3.0-pre", false},   {"1.20.x", "1.20", true},
      {"1.20.x", "1.20.4", true},        {"1.20.x", "1.21", false},        {"1.20.x", "1.21.0-pre1", false},
      {"1.20.X", "1.20.4", true},        {"1.20.*", "1.20.4", true},       {"=1.20.x", "1.20.4", true},
      {">=1.0 <2.0", "1.5", true},       {">=1.0 <2.0", "2.0", false},     {">=0.5", "0.5.0-beta.1", false},
      {">=0.5", "0.5", true},            {"*", "0.0.1-a", true},           {"0.5.8", "0.5.8", true},
      {"0.5.8", "0.5.8.0", true},        {"<=1.0", "1.0", true},           {">1.0", "1.0", false},
      {"\t>=1.0\u00a0 <2.0 ", "1.9", true},
  };
  for (const auto& c : cases) EXPECT_EQ(admits(c.requirement, c.version), c.admitted) << c.requirement << " / " << c.version;
  // Predicates separated by spaces in one string must all hold, while the entries of an array are
  // alternatives. 1.5 meets the first entry, 3.1 the second, and 2.5 falls between them.
  auto alternatives = req(util::json::Json::array({">=1.0 <2.0", "3.x"}));
  ASSERT_TRUE(alternatives);
  EXPECT_TRUE(mod_deps::requirement_matches(*alternatives, v("1.5")));
  EXPECT_TRUE(mod_deps::requirement_matches(*alternatives, v("3.1")));
  EXPECT_FALSE(mod_deps::requirement_matches(*alternatives, v("2.5")));
}

TEST(VersionRequirement, UnreadableValues) {
  using util::json::Json;
  // One unreadable part spoils the whole value: an array with a number in it is refused although
  // "1.0" reads, and ">=1.0 bogus" is not cut down to its first half. In ">= 1.0" the space
  // separates the operator from its version, leaving a bare ">=", which is no valid token.
  const Json values[] = {
      Json(""), Json("   "), Json::array(), Json::array({Json("1.0"), Json(5)}), Json(nullptr), Json(true),
      Json(5), Json::object({{"a", "1"}}), Json(">= 1.0"), Json("1.0 || 2.0"), Json::array({"1.0", ""}),
      Json(">=1.0 bogus"),
  };
  for (const auto& j : values) EXPECT_FALSE(req(j)) << j.dump();
}

TEST(VersionRequirement, VersionTexts) {
  auto r = req(util::json::Json(">=1.21"));
  ASSERT_TRUE(r);
  // The lower-case mc prefix is skipped and 1.21.1 is compared with 1.21. The prefix is
  // case-sensitive, and a text that yields no version is refused, not admitted for lack of
  // evidence.
  EXPECT_TRUE(mod_deps::version_text_satisfies(*r, "mc1.21.1"));
  EXPECT_TRUE(mod_deps::version_text_satisfies(*r, "1.21"));
  EXPECT_FALSE(mod_deps::version_text_satisfies(*r, "MC1.21"));
  EXPECT_FALSE(mod_deps::version_text_satisfies(*r, "fabric"));
  EXPECT_FALSE(mod_deps::version_text_satisfies(*r, "mc"));
}

TEST(VersionRequirement, Builds) {
  struct Case {
    const char* requirement;
    const char* version_number;
    const char* file_name;
    // The game version the build is for, so that its piece can be told apart from the mod's. Given
    // 26.1, "26.1-2.31-fabric" is judged by 2.31 and fails >=2.32, although 26.1 would pass.
    const char* game_version;
    bool accepted;
  } cases[] = {
      {"<0.6", "0.5.13+mc1.21.1", "x.jar", "", true},
      {">=1.5", "fabric-1.5.2", "x.jar", "", true},
      {">=1.5", "v1.5.2-fabric", "x.jar", "", true},
      {">=2.0", "mc1.21-2.0.1", "x.jar", "", true},
      {">=3.0", "fabric-2.5", "mymod-2.5.jar", "", false},
      {">=0.6", "fabric", "mymod-0.6.0+mc1.21.1.jar", "", true},
      {">=1.5", "1.5.2.jar", "x.jar", "", true},
      // The game-version piece never stands in for the mod's own version.
      {">=3.1", "3.0.10+mc26.2", "appleskin-fabric-mc26.2-3.0.10.jar", "26.2", false},
      {">=3.1", "3.0.10+mc26.2", "appleskin-fabric-mc26.2-3.0.10.jar", "", false},
      {">=3.1", "fabric-1.5.1+26.2", "sound-physics-remastered-fabric-1.5.1+26.2.jar", "26.2", false},
      {">=1.5", "fabric-1.5.1+26.2", "sound-physics-remastered-fabric-1.5.1+26.2.jar", "26.2", true},
      {">=2.31", "26.1-2.31-fabric", "MouseTweaks-fabric-mc26.1-2.31.jar", "26.1", true},
      {">=2.32", "26.1-2.31-fabric", "MouseTweaks-fabric-mc26.1-2.31.jar", "26.1", false},
      {">=2.20", "Fabric-26.2-v2.20.1", "NoChatReports-FABRIC-26.2-v2.20.1.jar", "26.2", true},
      {">=2.21", "Fabric-26.2-v2.20.1", "NoChatReports-FABRIC-26.2-v2.20.1.jar", "26.2", false},
      // A whole version number that reads decides: a pre-release is no release.
      {">=1.2.3", "1.2.3-beta+mc26.1", "mod-1.2.3.jar", "", false},
  };
  for (const auto& c : cases) {
    auto r = req(util::json::Json(c.requirement));
    ASSERT_TRUE(r) << c.requirement;
    // The file name matters when the version number holds no version: "fabric" falls back to 0.6.0
    // from mymod-0.6.0+mc1.21.1.jar. It does not overrule a number that reads, so 1.2.3-beta stays
    // below 1.2.3 even beside mod-1.2.3.jar.
    EXPECT_EQ(mod_deps::build_satisfies(*r, c.version_number, c.file_name, c.game_version), c.accepted)
        << c.requirement << " / " << c.version_number << " / " << c.file_name << " / " << c.game_version;
  }
}
