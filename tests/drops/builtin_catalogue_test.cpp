// Properties of the catalogue the launcher ships: src/drops/drops-default.json with the pins of
// src/drops/pins/catalogue-pins.json, as the build writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "drops/catalogue.hpp"
#include "paths/safe_name.hpp"
#include "util/fs.hpp"
#include "util/json.hpp"

namespace {

using drops::ModCatalogue;
using drops::ModPin;
using drops::PinKind;

// The order matters: it is compared with drop_ids() as a list, and it decides the order of mods
// and drops expected in the README.
const std::vector<std::string> kDrops = {"26.1", "26.1.1", "26.1.2", "26.2"};

// The environment variable takes precedence over the path fixed at build time, so a test binary
// can be run against a source tree that lies elsewhere.
std::string source_file(std::string_view rel) {
  const char* src = std::getenv("OSTREL_SOURCE_DIR");
  return std::string(src ? src : OSTREL_SOURCE_DIR_AT_BUILD) + "/" + std::string(rel);
}

// The catalogue text as the build wrote it (also in a build that embeds the test catalogue).
const std::string& shipped_text() {
  // Read once, on first use, and kept for the whole process. The check is an EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value; on failure the text
  // is empty.
  static const std::string text = [] {
    auto t = util::read_file(OSTREL_PINNED_CATALOGUE);
    EXPECT_TRUE(t.ok()) << OSTREL_PINNED_CATALOGUE;
    return t.ok() ? *t : std::string();
  }();
  return text;
}

// Parsed once and kept until the process ends, so the tests may hold references and pointers into
// it.
const ModCatalogue& shipped() {
  static const ModCatalogue c = [] {
    auto parsed = drops::parse_catalogue_text(shipped_text());
    EXPECT_TRUE(parsed.ok()) << parsed.error().message;
    return std::move(parsed).value();
  }();
  return c;
}

// The predicate is a plain function pointer, so lambdas passed here cannot capture anything.
// Collecting into a set ignores order and repeats, both of which CountsKindsAndDefaults checks
// separately.
std::set<std::string> slugs_where(const std::vector<ModPin>& pins, bool (*pred)(const ModPin&)) {
  std::set<std::string> out;
  for (const auto& p : pins)
    if (pred(p)) out.insert(p.slug);
  return out;
}

}  // namespace

TEST(ShippedCatalogue, IsTheEmbeddedText) {
#ifndef OSTREL_TEST_CATALOGUE_BUILD
  // Compares the text itself, not the parsed result, so the embedded copy must match the file byte
  // for byte, whitespace included.
  EXPECT_EQ(drops::builtin_catalogue_text(), shipped_text());
  auto c = drops::parse_catalogue();
  ASSERT_TRUE(c.ok()) << c.error().message;
  EXPECT_EQ(drops::drop_ids(), kDrops);
#else
  // Built with the generated test catalogue: every entry is pinned to a generated jar.
  auto c = drops::parse_catalogue();
  ASSERT_TRUE(c.ok()) << c.error().message;
  EXPECT_EQ(drops::drop_ids(), kDrops);
  for (const auto& [drop, pins] : (*c)->drops)
    for (const auto& p : pins) EXPECT_TRUE(drops::is_pinned(p)) << drop << " " << p.slug;
#endif
}

TEST(ShippedCatalogue, CountsKindsAndDefaults) {
  const ModCatalogue& c = shipped();
  EXPECT_EQ(c.schema, 2u);
  ASSERT_EQ(c.drops.size(), 4u);
  // Entries per drop: 31 + 29 + 31 + 33 = 124, the total checked at the end. Adding or removing a
  // mod means changing this table as well as the sums below.
  std::map<std::string, std::size_t> want = {{"26.1", 31}, {"26.1.1", 29}, {"26.1.2", 31}, {"26.2", 33}};
  std::size_t total = 0, required = 0, optional = 0, release = 0, beta = 0;
  for (const auto& [drop, n] : want) {
    ASSERT_TRUE(c.drops.count(drop)) << drop;
    const auto& pins = c.drops.at(drop);
    EXPECT_EQ(pins.size(), n) << drop;
    for (const auto& p : pins) {
      ++total;
      (p.kind == PinKind::required ? required : optional)++;
      // The two counters are independent, so an entry on some other channel would be counted in
      // neither. 114 and 10 add up to 124, which leaves no such entry.
      if (p.channel == "release") ++release;
      if (p.channel == "beta") ++beta;
      EXPECT_FALSE(p.extra);
      EXPECT_FALSE(p.license);
      EXPECT_FALSE(p.author);
      EXPECT_TRUE(p.blurb && p.about) << p.slug;
    }
    // Seven mods are required in every drop and 26.2 adds two more, which gives the total of 3 × 7
    // + 9 = 30.
    std::set<std::string> core = {"fabric-api", "sodium", "lithium", "ferrite-core", "immediatelyfast",
                                  "entityculling", "dynamic-fps"};
    if (drop == "26.2") core.insert({"badoptimizations", "ixeris"});
    EXPECT_EQ(slugs_where(pins, [](const ModPin& p) { return p.kind == PinKind::required; }), core) << drop;
    EXPECT_EQ(slugs_where(pins, [](const ModPin& p) { return p.default_on; }),
              (std::set<std::string>{"iris", "modmenu", "appleskin", "mouse-tweaks"}))
        << drop;
    // Required entries come first; a slug occurs once; requires stay inside the drop.
    bool seen_optional = false;
    // Filled by the loop below and complete only after it. The check of the requires lists
    // therefore needs a second loop, since a mod may depend on one that is listed later.
    std::set<std::string> seen;
    for (const auto& p : pins) {
      if (p.kind == PinKind::optional) {
        seen_optional = true;
      } else {
        EXPECT_FALSE(seen_optional) << drop << " " << p.slug;
      }
      EXPECT_TRUE(seen.insert(p.slug).second) << drop << " " << p.slug;
      if (p.kind == PinKind::required) {
        // default_on only has meaning for a mod the player can switch; a required one is on
        // regardless and must not carry the flag.
        EXPECT_FALSE(p.default_on);
      }
    }
    for (const auto& p : pins)
      for (const auto& r : p.requires_) EXPECT_TRUE(seen.count(r)) << drop << " " << p.slug << " -> " << r;
  }
  EXPECT_EQ(total, 124u);
  EXPECT_EQ(required, 30u);
  EXPECT_EQ(optional, 94u);
  EXPECT_EQ(release, 114u);
  EXPECT_EQ(beta, 10u);
}

TEST(ShippedCatalogue, OneRequiresEdgeOneWarningThreeRules) {
  const ModCatalogue& c = shipped();
  // A set, so the same edge found in several drops counts once. The warnings are counted per entry
  // instead, which is why a single warned mod gives 4, one for each drop.
  std::set<std::pair<std::string, std::string>> edges;
  std::size_t warnings = 0;
  for (const auto& [drop, pins] : c.drops) {
    bool has_ipl = false;
    for (const auto& p : pins) {
      for (const auto& r : p.requires_) edges.insert({p.slug, r});
      if (p.slug == "itemphysic-lite") {
        has_ipl = true;
        EXPECT_EQ(p.requires_, std::vector<std::string>{"creativecore"}) << drop;
      }
      if (p.warning) {
        ++warnings;
        EXPECT_EQ(p.slug, "no-chat-reports");
        EXPECT_EQ(*p.warning,
                  "Servers started with enforce-secure-profile=true demand signed chat. Depending on its settings, "
                  "No Chat Reports either steps aside there or stops you joining — if a server suddenly won\u2019t "
                  "let you connect, switch this off first.");
      }
      if (p.slug == "badoptimizations") {
        EXPECT_FALSE(p.icon);
      }
    }
    // ItemPhysic Lite is in every drop but 26.1.1, and the comparison fails in both directions: if
    // it is missing elsewhere or turns up there.
    EXPECT_EQ(has_ipl, drop != "26.1.1") << drop;
  }
  EXPECT_EQ(edges, (std::set<std::pair<std::string, std::string>>{{"itemphysic-lite", "creativecore"}}));
  EXPECT_EQ(warnings, 4u);
  // Compared as a list, so the order of the rules, the order within each pair and the exact
  // wording all count.
  std::vector<drops::ConflictRule> rules = {
      {{"xaeros-minimap", "journeymap"},
       "Both are full map suites — running them together means two minimaps and two waypoint systems on screen.",
       "xaeros-minimap"},
      {{"xaeros-world-map", "journeymap"},
       "JourneyMap already includes a full world map — Xaero's World Map next to it just draws the same map twice.",
       "xaeros-world-map"},
      {{"mouse-tweaks", "mouse-wheelie"},
       "Both rebind the scroll wheel and drag actions in your inventory, so they fight over the same clicks.",
       "mouse-tweaks"},
  };
  EXPECT_EQ(c.conflicts, rules);
}

TEST(ShippedCatalogue, QuotedTextsAndVersions) {
  const ModCatalogue& c = shipped();
  // Returns a reference, so the fallback for a slug that is not found has to be static; a local
  // pin would be gone when the caller looks at it.
  auto find = [&](const std::string& drop, const std::string& slug) -> const ModPin& {
    for (const auto& p : c.drops.at(drop))
      if (p.slug == slug) return p;
    ADD_FAILURE() << drop << " " << slug;
    static ModPin none;
    return none;
  };
  // The length is compared first, because the subtraction would wrap around for a string shorter
  // than the tail.
  auto ends_with = [](const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  for (const auto& drop : kDrops) {
    EXPECT_TRUE(ends_with(*find(drop, "fabric-api").about, "— which is why it is always on."));
    EXPECT_TRUE(ends_with(*find(drop, "krypton").about,
                          "which is why it is off by default — turn it on if you mostly play on servers."));
    EXPECT_EQ(*find(drop, "journeymap").blurb, "The heavyweight map — an alternative to Xaero's.");
    EXPECT_EQ(*find(drop, "mouse-wheelie").blurb, "Scroll-wheel inventory tricks — an alternative to Mouse Tweaks.");
    // 26.1.1 has no ItemPhysic Lite, the one mod that needs this library, so the library is not
    // looked up there.
    if (drop != "26.1.1") {
      EXPECT_EQ(*find(drop, "creativecore").blurb, "Library that ItemPhysic Lite needs.");
      EXPECT_NE(find(drop, "creativecore").about->find("Ostrel installs it automatically whenever a mod that needs "
                                                       "it (currently ItemPhysic Lite) is turned on."),
                std::string::npos);
    }
  }
  // Channel, version and file name belong to a drop's entry and may differ between drops: the same
  // mod is beta in 26.1 and release in 26.1.2. What must stay the same is checked below.
  EXPECT_EQ(find("26.1", "journeymap").channel, "beta");
  EXPECT_EQ(find("26.1.2", "journeymap").channel, "release");
  EXPECT_EQ(find("26.2", "sodium").version_number, "mc26.2-0.9.1-fabric");
  EXPECT_EQ(find("26.1.1", "shulkerboxtooltip").version_number, "5.3.0+26.1.1-fabric");
  EXPECT_EQ(find("26.2", "distanthorizons").filename, "DistantHorizons-3.2.0-b-26.2-fabric-neoforge.jar");
  // Every slug keeps its name, kind, default and texts across drops.
  std::map<std::string, const ModPin*> first;
  for (const auto& drop : kDrops)
    for (const auto& p : c.drops.at(drop)) {
      // emplace leaves an existing entry alone, so the pointer stays at the first drop that has
      // the slug, and each later drop is compared with that one. The pointers stay valid because
      // the catalogue is static.
      auto [it, fresh] = first.emplace(p.slug, &p);
      if (fresh) continue;
      EXPECT_EQ(p.name, it->second->name);
      EXPECT_EQ(p.kind, it->second->kind);
      EXPECT_EQ(p.default_on, it->second->default_on);
      EXPECT_EQ(p.blurb, it->second->blurb);
      EXPECT_EQ(p.about, it->second->about);
    }
  // 26.2 alone has 33 entries with distinct slugs, so it contains every mod of the catalogue, and
  // the other drops are subsets of it.
  EXPECT_EQ(first.size(), 33u);
}

// Addresses: pinned entries carry the CDN form, a digest and a safe jar name, and say how they were
// pinned; a pin of unknown size is one whose facts have no size. Entries not pinned yet say so in
// every field that only Modrinth can supply, so nothing of theirs can be fetched.
TEST(ShippedCatalogue, AddressFormsAndPinMarkers) {
  const ModCatalogue& c = shipped();
  // Group 1 is the project id, group 2 the version id and group 3 the file name, which may not
  // contain a slash. Groups 1 and 3 are compared with other fields below.
  const std::regex url_form(R"(https://cdn\.modrinth\.com/data/([A-Za-z0-9]{8})/versions/([A-Za-z0-9]{8})/([^/]+))");
  const std::regex icon_form(R"(https://cdn\.modrinth\.com/data/([A-Za-z0-9]{8})/(icon\.png|[0-9a-f]{40}(_96\.webp|\.png)))");
  const std::regex hex128("[0-9a-f]{128}");
  // The pin marker and a null size are read from the raw JSON. Entry i there is matched with pin i
  // of the parsed list, which relies on the parser keeping the order and dropping nothing.
  const util::json::Json text = util::json::Json::parse(shipped_text());
  // Project id by slug, filled by whichever address comes first. Later addresses of that slug, in
  // other drops or for its icon, must carry the same id, which catches a jar or an icon taken from
  // a different project.
  std::map<std::string, std::string> project_of;
  std::map<std::string, std::size_t> by_kind;
  for (const auto& [drop, pins] : c.drops)
    for (std::size_t i = 0; i < pins.size(); ++i) {
      const ModPin& p = pins[i];
      const auto& raw = text["drops"][drop][i];
      EXPECT_EQ(p.page.value_or(""), "https://modrinth.com/mod/" + p.slug);
      std::smatch m;
      if (drops::is_pinned(p)) {
        ASSERT_TRUE(raw.contains("pin")) << drop << " " << p.slug;
        const std::string kind = raw["pin"].get<std::string>();
        ++by_kind[kind];
        ASSERT_TRUE(std::regex_match(p.url, m, url_form)) << p.url;
        EXPECT_EQ(p.url.rfind("https://cdn.modrinth.com/", 0), 0u);
        std::string encoded;
        // The address writes a plus sign as %2B while the file name keeps it: a name with
        // 5.3.0+26.1.1 appears as 5.3.0%2B26.1.1. Every other character must match as it stands.
        for (char ch : p.filename) encoded += ch == '+' ? std::string("%2B") : std::string(1, ch);
        EXPECT_EQ(m[3].str(), encoded);
        EXPECT_TRUE(paths::is_safe_name(p.filename)) << p.filename;
        // The length test comes first, so the substring start cannot wrap around, and a name that
        // is nothing but ".jar" is refused.
        EXPECT_TRUE(p.filename.size() > 4 && p.filename.substr(p.filename.size() - 4) == ".jar") << p.filename;
        EXPECT_TRUE(std::regex_match(p.sha512, hex128)) << p.slug;
        if (kind == "complete") {
          EXPECT_GT(p.size, 0u) << drop << " " << p.slug;
        } else {
          EXPECT_TRUE(kind == "quoted" || kind == "composed") << kind;
          // Null in the JSON turns into kUnknownSize after parsing. That is a different state from
          // the 0 of an entry that is not pinned, so the two must not be merged.
          EXPECT_EQ(p.size, drops::kUnknownSize) << drop << " " << p.slug;
          EXPECT_TRUE(raw["size"].is_null());
        }
        auto [it, fresh] = project_of.emplace(p.slug, m[1].str());
        EXPECT_EQ(it->second, m[1].str()) << p.slug;
      } else {
        EXPECT_FALSE(raw.contains("pin")) << drop << " " << p.slug;
        EXPECT_EQ(p.filename, drops::kNotPinned) << drop << " " << p.slug;
        EXPECT_EQ(p.url, drops::kNotPinned);
        EXPECT_EQ(p.sha512, drops::kNotPinned);
        EXPECT_EQ(p.size, 0u);
      }
      // An icon is optional and is checked for unpinned entries too, since its address does not
      // depend on the pin. Its group 1 is again the project id and goes into the same map.
      if (p.icon) {
        ASSERT_TRUE(std::regex_match(*p.icon, m, icon_form)) << *p.icon;
        auto [it, fresh] = project_of.emplace(p.slug, m[1].str());
        EXPECT_EQ(it->second, m[1].str()) << p.slug;
      }
    }
  // The public facts: 20 entries with their size, 26 with a quoted address and 78 with one
  // composed from their ids.
  EXPECT_EQ(by_kind, (std::map<std::string, std::size_t>{{"complete", 20}, {"quoted", 26}, {"composed", 78}}));
}

// Every entry of every drop is pinned, so a release build can install whatever the player picks.
TEST(ShippedCatalogue, EveryEntryIsPinned) {
  // Counting as well as checking guards against an empty walk: a catalogue without drops would
  // pass the loop without a single failure.
  std::size_t pinned = 0;
  for (const auto& [drop, pins] : shipped().drops)
    for (const auto& p : pins) {
      EXPECT_TRUE(drops::is_pinned(p)) << drop << " " << p.slug;
      pinned += drops::is_pinned(p) ? 1 : 0;
    }
  EXPECT_EQ(pinned, 124u);
}

// The README names exactly the pins that must be confirmed against Modrinth: those at a composed
// address, one line per mod with its drops, marked where the facts read the SHA-512 in one source
// only.
TEST(ShippedCatalogue, ReadmeListsTheComposedPins) {
  auto facts_text = util::read_file(source_file("src/drops/pins/catalogue-pins.json"));
  ASSERT_TRUE(facts_text.ok());
  const util::json::Json facts = util::json::Json::parse(*facts_text);
  // Keyed by drop and slug, because the facts list each drop separately. Membership depends on the
  // exact phrase in the "why" text, so rewording it there would silently empty this set.
  std::set<std::pair<std::string, std::string>> single_source;
  for (const auto& m : facts["missing"])
    if (m["why"].get<std::string>().find("SHA-512 read in one source only") != std::string::npos)
      single_source.insert({m["drop"].get<std::string>(), m["slug"].get<std::string>()});

  const util::json::Json text = util::json::Json::parse(shipped_text());
  // Slugs in order of first appearance across the drops. The map of composed pins sorts by slug,
  // so this list is what carries the order the README has to follow.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> composed;
  std::map<std::string, std::size_t> single;
  for (const auto& drop : kDrops)
    for (const auto& raw : text["drops"][drop]) {
      const std::string slug = raw["slug"].get<std::string>();
      if (std::find(order.begin(), order.end(), slug) == order.end()) order.push_back(slug);
      // The default covers an entry without the marker, which is skipped like one pinned in
      // another way.
      if (raw.value("pin", "") != "composed") continue;
      composed[slug].push_back(drop);
      // Adds 0 or 1 for each drop, so the sum can be compared with the number of composed drops:
      // equal means single source throughout, zero means nowhere, and anything between fails
      // below.
      single[slug] += single_source.count({drop, slug});
    }
  std::vector<std::string> want;
  for (const auto& slug : order) {
    auto it = composed.find(slug);
    if (it == composed.end()) continue;
    std::string line = "  - `" + slug + "`: ";
    // Joins the drops with a comma before all but the first, so a mod composed in two drops ends
    // its line with "26.1, 26.2".
    for (std::size_t i = 0; i < it->second.size(); ++i) line += (i ? ", " : "") + it->second[i];
    // A mod's SHA-512 comes from one source in all of its drops or in none of them.
    EXPECT_TRUE(single[slug] == 0 || single[slug] == it->second.size()) << slug;
    if (single[slug]) line += " (single source)";
    want.push_back(line);
  }
  auto readme = util::read_file(source_file("README.md"));
  ASSERT_TRUE(readme.ok());
  std::vector<std::string> listed;
  std::size_t at = 0;
  while (at < readme->size()) {
    std::size_t end = readme->find('\n', at);
    // A last line without a newline still counts: its end is the end of the text, and the step
    // past it ends the loop.
    if (end == std::string::npos) end = readme->size();
    std::string line = readme->substr(at, end - at);
    // Any README line that starts with this indent, dash and backtick is taken as part of the
    // list, so other lists there must not use the same shape.
    if (line.rfind("  - `", 0) == 0) listed.push_back(line);
    at = end + 1;
  }
  // Equality of the two lists catches a missing line, a leftover line for a pin that is no longer
  // composed, and a wrong order alike.
  EXPECT_EQ(listed, want);
}
