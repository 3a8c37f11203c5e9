// The pin list, the conflict rules and the mod plan, as tables over the built-in catalogue and
// small hand-made pin lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "drops/conflicts.hpp"
#include "modrinth/download_list.hpp"
#include "modrinth/mod_plan.hpp"
#include "modrinth/pin_list.hpp"

using drops::ModPin;
using drops::PinKind;

namespace {

// Follows the way from settings to download items and checks it step by step: effective_pins joins
// a drop's catalogue pins with the player's added mods, conflicts_for_mods makes the rules,
// select_mods applies settings, rules and requirements, and download_list turns the chosen pins
// into items or refuses them. Some tests run single steps on pins made by the pin and extra
// helpers, others the whole way through plan_drop_mods. The tests on the built-in catalogue depend
// on its content, such as the 33 pins of 26.2, so a change there has to be followed here.
const drops::ModCatalogue& builtin() {
  auto c = drops::parse_catalogue();
  EXPECT_TRUE(c.ok());
  return **c;
}

// Makes a complete pin that download_list accepts as it stands: an address on the expected host, a
// plain file name and 128 hex digits, the length of a SHA-512. A test can then spoil one field and
// know that this field caused the refusal. By default the pin is optional and switched off.
ModPin pin(std::string slug, PinKind kind = PinKind::optional, bool default_on = false,
           std::vector<std::string> requires_ = {}) {
  ModPin p;
  p.slug = slug;
  p.name = "Name of " + slug;
  p.kind = kind;
  p.default_on = default_on;
  p.requires_ = std::move(requires_);
  p.channel = "release";
  p.version_number = "1.0";
  p.filename = slug + ".jar";
  p.url = "https://cdn.modrinth.com/data/AAAAAAAA/versions/BBBBBBBB/" + slug + ".jar";
  p.sha512 = std::string(128, 'a');
  p.size = 1;
  return p;
}

// Makes an added mod with one pin for each drop named, just 26.2 unless told otherwise. Its name
// prefix, version, file name, digest and size differ from those of pin(), so a test can tell which
// of the two a merged pin was filled from.
settings::ExtraMod extra(std::string slug, std::vector<std::string> drops_pinned = {"26.2"},
                         std::vector<std::string> incompatible = {}) {
  settings::ExtraMod m;
  m.slug = slug;
  m.name = "Added " + slug;
  m.summary = "summary of " + slug;
  for (const auto& d : drops_pinned)
    m.pins[d] = {"2.0", "release", slug + "-2.0.jar",
                 "https://cdn.modrinth.com/data/CCCCCCCC/versions/DDDDDDDD/" + slug + "-2.0.jar", std::string(128, 'b'), 7};
  m.incompatible = std::move(incompatible);
  return m;
}

std::vector<std::string> slugs(const std::vector<ModPin>& pins) {
  std::vector<std::string> out;
  for (const auto& p : pins) out.push_back(p.slug);
  return out;
}

// The selection of a built-in drop, as the plan makes it before its download list.
std::vector<std::string> select(const std::string& drop, const settings::Settings& s) {
  // The rules are made from the whole merged pin list before anything is selected, so they may
  // name mods that the settings leave out. select_mods has to cope with members that are not
  // selected.
  auto pins = modrinth::effective_pins(builtin(), drop, s.extra_mods);
  EXPECT_TRUE(pins.ok());
  auto rules = drops::conflicts_for_mods(builtin(), s.extra_mods, *pins);
  return slugs(modrinth::select_mods(*pins, s, rules));
}

bool has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The order counts as well as the names: BuiltinSelections compares the first nine selected slugs
// with this list.
const std::vector<std::string> kCore262 = {"fabric-api", "sodium", "lithium", "ferrite-core", "immediatelyfast",
                                           "entityculling", "dynamic-fps", "badoptimizations", "ixeris"};

}  // namespace

TEST(ModPlan, BuiltinSelections) {
  // in and out name just the mods a case is about. Other mods in the selection go unchecked, apart
  // from the required ones, which the loop below looks for in every case.
  struct Case {
    const char* what;
    settings::Settings settings;
    std::vector<std::string> in, out;
  };
  // Starts from default settings and applies one change, so each case differs from fresh settings
  // by what its lambda writes.
  auto with = [](auto change) {
    settings::Settings s;
    change(s);
    return s;
  };
  std::vector<Case> cases = {
      {"fresh settings", {}, {"iris", "modmenu", "appleskin", "mouse-tweaks"}, {"krypton", "journeymap", "creativecore"}},
      {"required ignores removal and choice",
       with([](auto& s) { s.removed_mods = {"sodium"}; s.optional_mods["lithium"] = false; }), {"sodium", "lithium"}, {}},
      {"default off, switched on", with([](auto& s) { s.optional_mods["krypton"] = true; }), {"krypton"}, {}},
      {"default on, switched off", with([](auto& s) { s.optional_mods["iris"] = false; }), {}, {"iris"}},
      {"removed optional", with([](auto& s) { s.removed_mods = {"modmenu"}; }), {}, {"modmenu"}},
      {"requirement brought back",
       with([](auto& s) { s.optional_mods["itemphysic-lite"] = true; s.optional_mods["creativecore"] = false; }),
       {"itemphysic-lite", "creativecore"}, {}},
      {"preferred map wins", with([](auto& s) { s.optional_mods["xaeros-minimap"] = true; s.optional_mods["journeymap"] = true; }),
       {"xaeros-minimap"}, {"journeymap"}},
      {"one map alone stays", with([](auto& s) { s.optional_mods["journeymap"] = true; }), {"journeymap"}, {}},
      {"dropped by an earlier rule, no member of the next",
       with([](auto& s) {
         // With three maps switched on, journeymap loses to xaeros-minimap under the first rule.
         // The rule that prefers xaeros-world-map then finds journeymap gone and has nothing left
         // to drop, so both remaining maps stay.
         s.optional_mods["xaeros-minimap"] = true;
         s.optional_mods["journeymap"] = true;
         s.optional_mods["xaeros-world-map"] = true;
       }),
       {"xaeros-minimap", "xaeros-world-map"}, {"journeymap"}},
      {"inventory tweaks", with([](auto& s) { s.optional_mods["mouse-wheelie"] = true; }), {"mouse-tweaks"}, {"mouse-wheelie"}},
  };
  for (const auto& c : cases) {
    auto got = select("26.2", c.settings);
    // Required mods must survive whatever the settings say, so they are checked again for each
    // case.
    for (const auto& core : kCore262) EXPECT_TRUE(has(got, core)) << c.what << ": " << core;
    for (const auto& s : c.in) EXPECT_TRUE(has(got, s)) << c.what << ": " << s;
    for (const auto& s : c.out) EXPECT_FALSE(has(got, s)) << c.what << ": " << s;
  }
  // The closure appends after the pins of the first pass; required pins lead, in catalogue order.
  settings::Settings s;
  // creativecore is off by default and comes in just because itemphysic-lite requires it. It is
  // therefore appended after the first pass and ends up last, wherever the catalogue lists it.
  s.optional_mods["itemphysic-lite"] = true;
  auto got = select("26.2", s);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 9), kCore262);
  EXPECT_EQ(got.back(), "creativecore");
}

TEST(ModPlan, HandMadeLists) {
  using R = drops::ConflictRule;
  // Unlike the table above, want is the exact selection in order, so an extra mod or a changed
  // order fails the case.
  struct Case {
    const char* what;
    std::vector<ModPin> pins;
    std::vector<R> rules;
    std::vector<std::string> want;
  };
  // In the chain, the first pass takes "a" alone, the next adds "b" because "a" needs it, and the
  // next adds "c" because "b" does. The result is a, b, c although the pins are listed c, b, a. In
  // the last case "lib" loses to "rival" and stays out, while "user", which requires it, is kept.
  std::vector<Case> cases = {
      {"chain of requirements, one pass each",
       {pin("c"), pin("b", PinKind::optional, false, {"c"}), pin("a", PinKind::optional, true, {"b"})},
       {},
       {"a", "b", "c"}},
      {"unknown requirement ignored", {pin("a", PinKind::optional, true, {"ghost"})}, {}, {"a"}},
      {"prefer not selected: first member wins",
       {pin("x", PinKind::optional, true), pin("y", PinKind::optional, true)},
       {R{{"x", "y", "z"}, "r", std::string("z")}},
       {"x"}},
      {"required member beats prefer",
       {pin("x", PinKind::optional, true), pin("y", PinKind::required)},
       {R{{"x", "y"}, "r", std::string("x")}},
       {"y"}},
      {"two required members both stay",
       {pin("x", PinKind::required), pin("y", PinKind::required)},
       {R{{"x", "y"}, "r", std::string("x")}},
       {"x", "y"}},
      {"a conflict loser is not brought back by a requirement",
       {pin("lib", PinKind::optional, true), pin("rival", PinKind::optional, true),
        pin("user", PinKind::optional, true, {"lib"})},
       {R{{"lib", "rival"}, "r", std::string("rival")}},
       {"rival", "user"}},
  };
  // Empty settings leave the choice to kind, default_on, requirements and rules.
  for (const auto& c : cases) EXPECT_EQ(slugs(modrinth::select_mods(c.pins, {}, c.rules)), c.want) << c.what;
}

TEST(ModPlan, AddedMods) {
  settings::Settings s;
  // "elsewhere" has a pin for 26.1 alone, so it never enters the list for 26.2.
  s.extra_mods = {extra("added-a"), extra("added-b"), extra("elsewhere", {"26.1"})};
  s.removed_mods = {"added-a"};         // removal does not apply to added mods
  s.optional_mods["added-b"] = false;   // switching off does
  auto got = select("26.2", s);
  EXPECT_TRUE(has(got, "added-a"));
  EXPECT_FALSE(has(got, "added-b"));
  EXPECT_FALSE(has(got, "elsewhere"));
  // An added mod marked incompatible with a selected mod loses to it (the rule prefers the other).
  s.extra_mods = {extra("added-a", {"26.2"}, {"iris"})};
  // With the removal list empty, the conflict with iris, which is on by default, is what explains
  // the absence of added-a.
  s.removed_mods.clear();
  got = select("26.2", s);
  EXPECT_TRUE(has(got, "iris"));
  EXPECT_FALSE(has(got, "added-a"));
}

TEST(PinList, EffectivePins) {
  auto base = modrinth::effective_pins(builtin(), "26.2", {});
  ASSERT_TRUE(base.ok());
  ASSERT_EQ(base->size(), 33u);

  // An addition with the slug of a built-in mod is ignored unless it is both forced and given a
  // version range. The three steps here add one condition at a time, and the list changes at the
  // last.
  auto same_slug = extra("sodium");
  auto unforced = modrinth::effective_pins(builtin(), "26.2", {same_slug});
  EXPECT_EQ(*unforced, *base);

  same_slug.forced = true;
  auto no_range = modrinth::effective_pins(builtin(), "26.2", {same_slug});
  EXPECT_EQ(*no_range, *base);

  same_slug.version_range = ">=0.9";
  auto forced = modrinth::effective_pins(builtin(), "26.2", {same_slug});
  // The addition replaces the pin in place: the count stays 33 and sodium keeps index 1. Name and
  // kind still come from the catalogue, while file name, version and size come from the addition.
  ASSERT_EQ(forced->size(), 33u);
  const ModPin& s = (*forced)[1];
  EXPECT_EQ(s.name, "Sodium");
  EXPECT_EQ(s.kind, PinKind::required);
  EXPECT_FALSE(s.extra);
  EXPECT_EQ(s.filename, "sodium-2.0.jar");
  EXPECT_EQ(s.version_number, "2.0");
  EXPECT_EQ(s.size, 7u);

  // Between two additions with one slug the first wins, and the list grows by one, from 33 to 34.
  // Once the second is forced and has a range it takes the place of the first, so the count is
  // still 34.
  auto first = extra("twin"), second = extra("twin");
  second.pins["26.2"].filename = "twin-other.jar";
  auto twins = modrinth::effective_pins(builtin(), "26.2", {first, second});
  ASSERT_EQ(twins->size(), 34u);
  EXPECT_EQ(twins->back().filename, "twin-2.0.jar");
  second.forced = true;
  second.version_range = "*";
  twins = modrinth::effective_pins(builtin(), "26.2", {first, second});
  ASSERT_EQ(twins->size(), 34u);
  EXPECT_EQ(twins->back().filename, "twin-other.jar");

  auto with_new = modrinth::effective_pins(builtin(), "26.2", {extra("new")});
  const ModPin& built = with_new->back();
  // An added mod enters as optional but switched on, so it is installed until the player turns it
  // off. Its summary fills both blurb and about, and license, author and warning stay empty.
  EXPECT_EQ(built.kind, PinKind::optional);
  EXPECT_TRUE(built.default_on);
  EXPECT_TRUE(built.extra);
  EXPECT_EQ(built.blurb, "summary of new");
  EXPECT_EQ(built.about, "summary of new");
  EXPECT_FALSE(built.license || built.author || built.warning);

  // The drop name must match exactly, so "26.2.0" is not taken for "26.2". An added mod with a pin
  // for an unknown drop does not make that drop exist either.
  for (const char* unknown : {"26.3", "26.2.0"}) {
    auto r = modrinth::effective_pins(builtin(), unknown, {extra("x", {unknown})});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, std::string("No mod set pinned for ") + unknown);
  }
}

TEST(ConflictRules, ForASet) {
  auto set_of = [](std::vector<std::string> s) {
    std::vector<ModPin> out;
    for (auto& x : s) out.push_back(pin(x));
    return out;
  };
  auto rules = [&](std::vector<std::string> s, std::vector<settings::ExtraMod> extras = {}) {
    return drops::conflicts_for_mods(builtin(), extras, set_of(std::move(s)));
  };
  // One member in the set is not enough to bring a rule in, since there is nothing for it to
  // conflict with.
  EXPECT_TRUE(rules({"journeymap"}).empty());
  EXPECT_TRUE(rules({}).empty());
  auto one = rules({"journeymap", "xaeros-minimap"});
  ASSERT_EQ(one.size(), 1u);
  // The members come in the rule's own order, not in that of the set, which named journeymap
  // first.
  EXPECT_EQ(one[0].mods, (std::vector<std::string>{"xaeros-minimap", "journeymap"}));
  // journeymap is given twice, yet the result is two rules, one for each of the other maps.
  auto two = rules({"journeymap", "xaeros-minimap", "xaeros-world-map", "journeymap"});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].prefer, "xaeros-world-map");

  auto a = extra("a", {"26.2"}, {"b", "absent"});
  auto b = extra("b", {"26.2"}, {"a"});
  // "a" names "b", which gives the rule a, b. "b" names "a" in return, but that pair already has
  // its rule. "absent" is not in the set and adds nothing.
  auto made = rules({"a", "b"}, {a, b});
  ASSERT_EQ(made.size(), 1u);  // the pair declared both ways gives one rule, the first made
  EXPECT_EQ(made[0].mods, (std::vector<std::string>{"a", "b"}));
  // The rule prefers the other mod, so the addition that declared the conflict is the one to give
  // way.
  EXPECT_EQ(made[0].prefer, "b");
  // The text takes the first name from the added mod and the second from the pin in the set, hence
  // the different prefixes.
  EXPECT_EQ(made[0].reason, "Added a is marked incompatible with Name of b on Modrinth — the game won't run right with both.");
  // An addition outside the set makes nothing; a pair a catalogue rule covers makes no second rule.
  EXPECT_TRUE(rules({"b"}, {a}).empty());
  // The catalogue already has a rule for these two maps, so the addition's own mark against
  // xaeros-minimap makes no second one.
  auto covered = rules({"journeymap", "xaeros-minimap"}, {extra("journeymap", {"26.2"}, {"xaeros-minimap"})});
  EXPECT_EQ(covered.size(), 1u);
}

TEST(DownloadList, Refusals) {
  auto with_url = [](std::string url) {
    ModPin p = pin("m");
    p.url = std::move(url);
    return p;
  };
  auto with_name = [](std::string name) {
    ModPin p = pin("m");
    p.filename = std::move(name);
    return p;
  };
  const std::string untrusted = "refusing mod download from untrusted host: ";
  const std::string unsafe = "One of your mods has a file name Ostrel won't install — remove it in Mods.";
  struct Case {
    const char* what;
    ModPin pin;
    std::string message;  // empty: accepted
  };
  // Both the name and the address are bad here, and the expected message shows that the name is
  // checked first.
  ModPin both = with_name("../evil.jar");
  both.url = "https://evil.example/x.jar";
  ModPin unpinned = pin("m");
  unpinned.name = "Sodium";
  // A catalogue entry without a download carries kNotPinned in these three fields. It gets a
  // message of its own with the mod's display name, not the one about the host.
  unpinned.filename = unpinned.url = unpinned.sha512 = std::string(drops::kNotPinned);
  std::vector<Case> cases = {
      {"plain http", with_url("http://cdn.modrinth.com/data/x.jar"), untrusted + "http://cdn.modrinth.com/data/x.jar"},
      {"other host", with_url("https://cdn.modrinth.com.evil/x.jar"), untrusted + "https://cdn.modrinth.com.evil/x.jar"},
      {"host in capitals", with_url("https://CDN.modrinth.com/x.jar"), untrusted + "https://CDN.modrinth.com/x.jar"},
      {"shorter than the prefix", with_url("https://cdn.modrinth.com"), untrusted + "https://cdn.modrinth.com"},
      {"exactly the prefix", with_url("https://cdn.modrinth.com/"), ""},
      {"slash in the name", with_name("a/b.jar"), unsafe},
      {"backslash in the name", with_name("a\\b.jar"), unsafe},
      {"device name", with_name("CON.jar"), unsafe},
      {"dot dot", with_name(".."), unsafe},
      {"unsafe name checked before the address", both, unsafe},
      {"not pinned yet, named", unpinned,
       "Ostrel can't install Sodium yet: this build's mod catalogue has no pinned download for it."},
  };
  for (const auto& c : cases) {
    auto r = modrinth::download_list({c.pin}, "/mods");
    // An empty message marks a case that must be accepted, and the loop moves on before the checks
    // that expect an error.
    if (c.message.empty()) {
      EXPECT_TRUE(r.ok()) << c.what;
      continue;
    }
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(r.error().message, c.message) << c.what;
  }
  // One refused pin refuses the list.
  auto r = modrinth::download_list({pin("a"), with_url("https://elsewhere/"), pin("c")}, "/mods");
  EXPECT_FALSE(r.ok());
  auto ok = modrinth::download_list({pin("a"), pin("b")}, "/mods");
  ASSERT_TRUE(ok.ok());
  ASSERT_EQ(ok->size(), 2u);
  // Items keep the order of the pins, and each path is the mods folder joined with the pin's file
  // name.
  EXPECT_EQ((*ok)[1].path, std::filesystem::path("/mods/b.jar"));
  EXPECT_EQ((*ok)[1].digest.kind, downloader::DigestKind::sha512);
  EXPECT_EQ((*ok)[1].size, 1u);
  // Setting verify_existing means a jar already in the folder is checked against the pin and not
  // accepted by name alone.
  EXPECT_TRUE((*ok)[1].verify_existing);
  // A pin of unknown size: no length for the downloader, its present file still checked by digest.
  ModPin sizeless = pin("s");
  sizeless.size = drops::kUnknownSize;
  auto unsized = modrinth::download_list({sizeless}, "/mods");
  ASSERT_TRUE(unsized.ok());
  EXPECT_FALSE((*unsized)[0].size);
  EXPECT_TRUE((*unsized)[0].verify_existing);
  EXPECT_EQ((*unsized)[0].digest.hex, sizeless.sha512);
}

// Every built-in drop plans with its default settings and the catalogue's own addresses and
// digests, Iris Shaders (on by default) included; a pin of unknown size asks the downloader for no
// length.
TEST(ModPlan, BuiltinDropsPlanWithTheirPins) {
  for (const char* drop : {"26.1", "26.1.1", "26.1.2", "26.2"}) {
    auto plan = modrinth::plan_drop_mods(drop, "/tmp/mods", {});
    ASSERT_TRUE(plan.ok()) << drop << ": " << plan.error().message;
    // downloads and selection run in parallel: item i belongs to chosen pin i. The loop below
    // relies on this when it uses one index for both.
    ASSERT_EQ(plan->downloads.size(), plan->selection.size());
    EXPECT_TRUE(has(slugs(plan->selection), "iris")) << drop;
    EXPECT_TRUE(plan->unavailable.empty()) << drop;
    auto pins = drops::pins_for_version(drop);
    ASSERT_TRUE(pins.ok());
    std::size_t unknown_sizes = 0;
    for (std::size_t i = 0; i < plan->selection.size(); ++i) {
      const auto& chosen = plan->selection[i];
      // The catalogue pin is looked up by slug because the selection is a subset with its own
      // order, so its indexes do not fit pins.
      auto in_catalogue = std::find_if(pins->begin(), pins->end(), [&](const ModPin& p) { return p.slug == chosen.slug; });
      ASSERT_NE(in_catalogue, pins->end()) << chosen.slug;
      const auto& item = plan->downloads[i];
      EXPECT_EQ(item.url, in_catalogue->url) << drop << " " << chosen.slug;
      EXPECT_EQ(item.digest.kind, downloader::DigestKind::sha512);
      EXPECT_EQ(item.digest.hex, in_catalogue->sha512);
      EXPECT_EQ(item.path, std::filesystem::path("/tmp/mods") / in_catalogue->filename);
      EXPECT_TRUE(item.verify_existing);
      if (in_catalogue->size == drops::kUnknownSize) {
        ++unknown_sizes;
        EXPECT_FALSE(item.size) << drop << " " << chosen.slug;
      } else {
        EXPECT_EQ(item.size, in_catalogue->size) << drop << " " << chosen.slug;
      }
    }
    EXPECT_GT(unknown_sizes, 0u) << drop;  // Fabric API's size is known to no source
    // Every optional mod switched on plans too: each has a download.
    settings::Settings all_on;
    // This switches on rival mods too, so the conflict rules may still drop some of them. The
    // check asks that the plan succeeds, which it would not if a chosen mod had no pinned
    // download.
    for (const auto& p : *pins) all_on.optional_mods[p.slug] = true;
    auto everything = modrinth::plan_drop_mods(drop, "/tmp/mods", all_on);
    ASSERT_TRUE(everything.ok()) << drop << ": " << everything.error().message;
  }
}

// A catalogue entry without a pinned download: on only by default it is left out and named, so
// the drop still installs; switched on by the player (or needed by a selected mod) it is refused.
TEST(ModPlan, AnUnpinnedEntryIsLeftOutOrRefused) {
  drops::ModCatalogue catalogue;
  catalogue.schema = 2;
  ModPin shaders = pin("shaders", PinKind::optional, true);
  shaders.name = "Shader Mod";
  shaders.filename = shaders.url = shaders.sha512 = std::string(drops::kNotPinned);
  shaders.size = 0;
  // "shaders" is on by default and "needs-shaders" is off, so with empty settings nothing that is
  // selected depends on the entry without a download.
  catalogue.drops["26.1"] = {pin("core", PinKind::required), shaders, pin("needs-shaders", PinKind::optional, false, {"shaders"})};
  const std::string refused = "Ostrel can't install Shader Mod yet: this build's mod catalogue has no pinned download for it.";

  auto by_default = modrinth::plan_drop_mods(catalogue, "26.1", "/tmp/mods", {});
  ASSERT_TRUE(by_default.ok()) << by_default.error().message;
  // The plan succeeds with "core" alone, and the entry left out is reported in unavailable so that
  // a caller can name it.
  EXPECT_EQ(slugs(by_default->selection), std::vector<std::string>{"core"});
  EXPECT_EQ(slugs(by_default->unavailable), std::vector<std::string>{"shaders"});

  settings::Settings chosen;
  chosen.optional_mods["shaders"] = true;
  settings::Settings needed;
  needed.optional_mods["needs-shaders"] = true;
  // chosen switches the entry on by name. needed never mentions it but selects a mod that requires
  // it. Either way leaving it out would go against the player's choice, so the whole plan fails
  // with the same message.
  for (const auto* s : {&chosen, &needed}) {
    auto plan = modrinth::plan_drop_mods(catalogue, "26.1", "/tmp/mods", *s);
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(plan.error().message, refused);
  }
}

TEST(ModPlan, AnUnknownDropHasNoPlan) {
  // The unknown drop stops the plan with the same wording that effective_pins gives, and no empty
  // plan is returned.
  auto unknown = modrinth::plan_drop_mods("1.21", "/tmp/mods", {});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message, "No mod set pinned for 1.21");
}
