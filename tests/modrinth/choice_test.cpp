// The choice of a Fabric build and its file checks, the joint choice of the added mods' builds,
// and the three-way merge of a resolution into settings.json's content.
#include <gtest/gtest.h>

#include <set>

#include "drops/catalogue.hpp"
#include "modrinth/build_choice.hpp"
#include "modrinth/extra_resolution.hpp"
#include "modrinth/joint_choice.hpp"
#include "modrinth/stale_requirements.hpp"

namespace {

using namespace modrinth;

// A SHA-512 digest is 128 hex digits. The letter is lower-case on purpose: the upper-case digest
// case below expects its result to equal this string.
const std::string kSha(128, 'a');

// Builds a file that passes all the checks unless the caller changes it. Without an address of its
// own it gets one on the CDN that ends in the file name, so a case about names does not fail on
// its address first.
VersionFile file(std::string name, bool primary = false, std::string url = "") {
  VersionFile f;
  f.filename = name;
  f.url = url.empty() ? "https://cdn.modrinth.com/data/P/versions/V/" + name : url;
  f.primary = primary;
  f.hashes.sha512 = kSha;
  f.size = 10;
  return f;
}

// An empty file list is replaced by one default file named after the version number, so this
// helper cannot make a version without files; a test that needs one clears the list afterwards.
// The versions share a date and project id unless changed, which matters wherever cutoffs are
// compared.
Version version(std::string number, std::string type, std::vector<VersionFile> files = {},
                std::string date = "2026-01-01T00:00:00Z") {
  Version v;
  v.version_number = number;
  v.version_type = type;
  v.files = files.empty() ? std::vector<VersionFile>{file("m-" + number + ".jar")} : files;
  v.date_published = date;
  v.project_id = "PROJ";
  return v;
}

TEST(ModrinthBuildChoice, ChannelsTable) {
  struct Case {
    // The first entry typed exactly "release" wins, and if there is none, the first entry of any
    // type. The match is case-sensitive: "Release" for version 3 does not count, so 2 is chosen
    // when it is a proper release, and 3 only as the fallback.
    std::vector<std::pair<std::string, std::string>> versions;  // (number, type) in service order
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{{"2.0", "beta"}, {"1.9", "release"}, {"1.8", "release"}}, "1.9"},
      {{{"3", "alpha"}, {"2", "beta"}}, "3"},
      {{{"3", "Release"}, {"2", "beta"}}, "3"},
      {{{"3", "Release"}, {"2", "release"}}, "2"},
  };
  for (const Case& c : cases) {
    std::vector<Version> list;
    for (const auto& [n, t] : c.versions) list.push_back(version(n, t));
    ASSERT_NE(first_release(list), nullptr);
    EXPECT_EQ(first_release(list)->version_number, c.expected);
  }
  EXPECT_EQ(first_release({}), nullptr);
}

TEST(ModrinthBuildChoice, FileChecksTable) {
  struct Case {
    std::string label;
    std::vector<VersionFile> files;
    std::string message;  // empty: accepted
  };
  VersionFile bad_digest = file("ok.jar", true);
  bad_digest.hashes.sha512 = "abc";
  VersionFile upper_digest = file("ok.jar", true);
  upper_digest.hashes.sha512 = std::string(128, 'A');
  VersionFile non_hex = file("ok.jar", true);
  // The right length with one character outside the hex digits, so this case fails only if the
  // characters are checked as well as the length.
  non_hex.hashes.sha512 = std::string(127, 'a') + "g";
  // Only the chosen file is checked: the primary one, or the first when none is marked, so a bad
  // address on another file does no harm. The accepted address prefix includes the slash after the
  // host; without it, a longer host name beginning with the same text would pass. Windows reserves
  // device names even with an extension and drops trailing dots, which is why con.txt.jar and
  // "b.jar." are refused.
  const std::vector<Case> cases = {
      {"primary second", {file("a.jar", false, "http://example.com/a.jar"), file("b.jar", true)}, ""},
      {"no primary", {file("a.jar"), file("b.jar", false, "https://evil.example/b.jar")}, ""},
      {"http scheme", {file("a.jar", true, "http://cdn.modrinth.com/data/a.jar")}, "x serves files off-CDN — refusing"},
      {"other host", {file("a.jar", true, "https://cdn.modrinth.com.evil.example/a.jar")},
       "x serves files off-CDN — refusing"},
      {"capitals", {file("a.jar", true, "https://CDN.MODRINTH.COM/data/a.jar")}, "x serves files off-CDN — refusing"},
      {"mixed case", {file("a.jar", true, "HTTPS://cdn.Modrinth.com/data/a.jar")}, "x serves files off-CDN — refusing"},
      {"short", {file("a.jar", true, "https://cdn")}, "x serves files off-CDN — refusing"},
      {"exact prefix", {file("a.jar", true, "https://cdn.modrinth.com/")}, ""},
      {"device", {file("CON.jar", true)}, "x has an unsafe file name — refusing"},
      {"device lower", {file("con.txt.jar", true)}, "x has an unsafe file name — refusing"},
      {"separator", {file("a/b.jar", true)}, "x has an unsafe file name — refusing"},
      {"backslash", {file("..\\b.jar", true)}, "x has an unsafe file name — refusing"},
      {"trailing dot", {file("b.jar.", true)}, "x has an unsafe file name — refusing"},
      {"short digest", {bad_digest}, "x lists a file without a valid SHA-512 digest — refusing"},
      {"non-hex digest", {non_hex}, "x lists a file without a valid SHA-512 digest — refusing"},
      {"upper-case digest", {upper_digest}, ""},
  };
  for (const Case& c : cases) {
    Version v = version("1", "release", c.files);
    auto r = check_version_files("x", v);
    if (c.message.empty()) {
      ASSERT_TRUE(r.ok()) << c.label << ": " << r.error().message;
      EXPECT_EQ(r->pin.sha512, kSha) << c.label;  // kept lower-case
    } else {
      ASSERT_FALSE(r.ok()) << c.label;
      EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
      EXPECT_EQ(r.error().message, c.message) << c.label;
    }
  }
  Version empty = version("1", "release");
  // Done after construction because version() puts a default file into an empty list.
  empty.files.clear();
  auto r = check_version_files("x", empty);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "x has a version without files");
}

TEST(ModrinthBuildChoice, PinAndDependencyIds) {
  Version v = version("1.2", "beta", {file("a.jar"), file("b.jar", true)});
  // Covers the sorting of dependencies into lists. The entry without a project id is left out of
  // all three, while the repeated A stays twice, so the lists are not sets. The optional B appears
  // only among the dependency ids.
  v.dependencies = {{std::string("A"), "required"}, {std::nullopt, "required"}, {std::string("B"), "optional"},
                    {std::string("C"), "incompatible"}, {std::string("A"), "required"}};
  auto r = check_version_files("x", v);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->pin.filename, "b.jar");
  EXPECT_EQ(r->pin.channel, "beta");
  EXPECT_EQ(r->pin.version_number, "1.2");
  EXPECT_EQ(r->pin.size, 10u);
  EXPECT_EQ(r->required_ids, (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(r->incompatible_ids, (std::vector<std::string>{"C"}));
  EXPECT_EQ(r->dependency_ids, (std::vector<std::string>{"A", "B", "C", "A"}));
}

TEST(ModrinthJointChoice, CutTimeAndCutoffAfter) {
  // Cutting after 19 characters keeps whole seconds and drops the fraction and zone. Times in this
  // fixed-width form sort correctly as plain text.
  EXPECT_EQ(cut_time("2026-01-01T10:00:00.123Z"), "2026-01-01T10:00:00");
  EXPECT_EQ(cut_time("2026-01-01"), "2026-01-01");
  // A multi-byte character across byte 19: used whole.
  std::string odd = "2026-01-01T10:00:0\xc3\xa9x";
  // The two-byte character starts at offset 18, so a cut at 19 would keep only its first half and
  // leave invalid UTF-8.
  EXPECT_EQ(cut_time(odd), odd);

  // The repeated digest character acts as the version's identity, because cutoff_after finds the
  // current build by its SHA-512 and not by its number.
  auto v = [](std::string n, std::string type, std::string date, char digest) {
    Version x = version(n, type, {file(n + ".jar", true)}, date);
    x.files[0].hashes.sha512 = std::string(128, digest);
    return x;
  };
  std::vector<Version> list = {v("3", "alpha", "2026-03-01T00:00:00Z", 'c'), v("2", "beta", "2026-02-01T00:00:00Z", 'b'),
                               v("1", "release", "2026-01-01T00:00:00Z", 'a')};
  EXPECT_FALSE(cutoff_after(list, std::string(128, 'c')));              // newest
  // The current build is a beta, so the newer alpha counts as its successor and its time, cut to
  // seconds, becomes the cutoff. For the release 1 below, the newer beta and alpha do not count.
  EXPECT_EQ(cutoff_after(list, std::string(128, 'b')), "2026-03-01T00:00:00");  // beta then alpha
  EXPECT_FALSE(cutoff_after(list, std::string(128, 'a')));              // a release; only betas newer
  EXPECT_FALSE(cutoff_after(list, std::string(128, 'f')));              // not listed
  list.push_back(v("1.1", "release", "2026-01-01T00:00:00.500Z", 'd'));  // same second: not newer
  // The new entry is a release, so its channel would count this time. Its half second is cut away,
  // which makes both times equal, and equal is not newer.
  EXPECT_FALSE(cutoff_after(list, std::string(128, 'a')));
}

TEST(ModrinthJointChoice, AcceptableVersionsAndCutoffs) {
  CandidateSet s;
  s.slug = "m";
  Version early = version("1", "release", {}, "2026-01-01T00:00:00Z");
  early.dependencies = {{std::string("LIB"), "required"}};
  // The fraction is cut before comparing, so this time becomes exactly the cutoff set below.
  Version same = version("2", "release", {}, "2026-02-01T00:00:00.999Z");
  same.dependencies = {{std::string("LIB"), "required"}};
  Version null_dep = version("3", "release", {}, "2026-03-01T00:00:00Z");
  null_dep.dependencies = {{std::nullopt, "required"}, {std::string("LIB"), "optional"}};
  s.candidates = {early, same, null_dep};
  // Maps the project id of a dependency to the time from which builds requiring it are too late.
  // The bound is exclusive: a build must be older than it.
  Cutoffs cutoffs{{"LIB", "2026-02-01T00:00:00"}};
  EXPECT_TRUE(acceptable_version(s, early, cutoffs));
  EXPECT_FALSE(acceptable_version(s, same, cutoffs));  // equal to the cutoff: too late
  // Published a month after the cutoff, but it does not apply: the required dependency names no
  // project, and the one on LIB is only optional.
  EXPECT_TRUE(acceptable_version(s, null_dep, cutoffs));
  // The first and third candidates remain; the second is the one at the cutoff.
  EXPECT_EQ(acceptable_versions(s, cutoffs).size(), 2u);

  // All fail the cutoffs: still the first release among all candidates.
  CandidateSet late;
  late.slug = "late";
  late.candidates = {same};
  std::vector<CandidateSet> sets = {late};
  // Cutoffs are a preference. When no candidate meets them, the set still gets its first release,
  // whereas a version requirement that nothing meets leaves the set without a choice, as the next
  // test shows.
  auto chosen = choose_builds(sets, cutoffs);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].second->version_number, "2");
}

TEST(ModrinthJointChoice, RequirementAndPassesDownTheChain) {
  // A is a library with 2.0 (newest, fails A's requirement <2) and 1.5; B requires A and has a
  // build published after A 2.0 and one before it.
  CandidateSet a;
  a.slug = "a";
  Version a2 = version("2.0", "release", {file("a-2.0.jar", true)}, "2026-02-01T00:00:00Z");
  // The two builds need different digests. With the shared default, looking up the chosen 1.5 by
  // digest could not tell it from 2.0, and the cutoff would come out wrong.
  a2.files[0].hashes.sha512 = std::string(128, '2');
  Version a15 = version("1.5", "release", {file("a-1.5.jar", true)}, "2026-01-01T00:00:00Z");
  a15.files[0].hashes.sha512 = std::string(128, '1');
  // This id ties the two sets together: the builds of b name "AAAA" as required, so a cutoff
  // derived from a's choice applies to them.
  a2.project_id = a15.project_id = "AAAA";
  a.candidates = {a2, a15};
  a.requirement = mod_deps::parse_requirement(util::json::Json("<2"));
  ASSERT_TRUE(a.requirement);

  CandidateSet b;
  b.slug = "b";
  Version b_new = version("5", "release", {}, "2026-02-10T00:00:00Z");
  b_new.dependencies = {{std::string("AAAA"), "required"}};
  Version b_old = version("4", "release", {}, "2026-01-15T00:00:00Z");
  b_old.dependencies = {{std::string("AAAA"), "required"}};
  b_new.project_id = b_old.project_id = "BBBB";
  b.candidates = {b_new, b_old};

  std::vector<CandidateSet> ab = {a, b};
  // No cutoffs are passed in; they arise from the choices. The requirement <2 rules out 2.0, so a
  // gets 1.5. The next release of a, 2.0, dates from 1 February, which becomes the cutoff for
  // builds requiring AAAA. Build 5 of b, from 10 February, is too late, so 4 from 15 January is
  // taken.
  auto chosen = choose_builds(ab, {});
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].first, "a");
  EXPECT_EQ(chosen[0].second->version_number, "1.5");
  EXPECT_EQ(chosen[1].second->version_number, "4");  // held back by A's next build

  // A requirement nothing meets: no choice for that set; the others keep their order.
  CandidateSet none = a;
  none.slug = "none";
  none.requirement = mod_deps::parse_requirement(util::json::Json(">=9"));
  std::vector<CandidateSet> nb = {none, b};
  auto out = choose_builds(nb, {});
  // The result can be shorter than the input, so its entries have to be matched by slug and not by
  // position.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].first, "b");
  EXPECT_TRUE(choose_builds({}, {}).empty());
}

TEST(ModrinthJointChoice, CuratedPinHashesOfBuiltInCatalogue) {
  auto pins = drops::pins_for_version("26.2");
  ASSERT_TRUE(pins.ok());
  auto hashes = curated_pin_hashes(*pins);
  std::size_t expected = 0;
  for (const drops::ModPin& p : *pins) {
    bool on_cdn = p.url.rfind("https://cdn.modrinth.com/data/", 0) == 0;
    // Only optional pins served from the CDN's data path are expected in the map. The size check
    // after the loop catches pins of another kind or host that slipped in.
    if (p.kind == drops::PinKind::optional && on_cdn) {
      ++expected;
      // The prefix is 30 characters long, and the project id runs from there to the next slash. An
      // address ending in data/P/versions/V/a.jar gives "P".
      std::string id = p.url.substr(30, p.url.find('/', 30) - 30);
      EXPECT_EQ(hashes.at(id), p.sha512) << p.slug;
    }
  }
  EXPECT_EQ(hashes.size(), expected);
  EXPECT_TRUE(curated_pin_hashes({}).empty());
}

settings::ExtraMod mod(std::string slug) {
  settings::ExtraMod m;
  m.slug = slug;
  m.name = slug;
  return m;
}

TEST(ModrinthMerge, ThreeWayMergeKeepsThePlayersChanges) {
  // Three states are merged: what the run started from, what it produced, and what the settings
  // hold by the time it is saved. Only the difference between the first two may be applied to the
  // third.
  settings::Settings before;
  before.extra_mods = {mod("kept"), mod("dropped"), mod("player-removed")};
  before.optional_mods = {{"kept", true}, {"dropped", true}, {"player-removed", true}};
  settings::Settings after = before;
  // Erasing by position relies on the order set above, where index 1 is "dropped". "kept" stays at
  // index 0, which the summary change below depends on.
  after.extra_mods.erase(after.extra_mods.begin() + 1);  // the run dropped "dropped"
  after.optional_mods.erase("dropped");
  after.extra_mods[0].summary = "changed";
  after.extra_mods.push_back(mod("created"));
  after.optional_mods["created"] = true;

  settings::Settings loaded = before;
  // Index 2 is "player-removed". The run left that mod alone, so it is still present both before
  // and after and missing only here.
  loaded.extra_mods.erase(loaded.extra_mods.begin() + 2);  // the player removed one meanwhile
  loaded.extra_mods.push_back(mod("player-added"));
  loaded.memory_mib = 4096;

  settings::Settings merged = mod_deps::apply_resolution_to_settings(loaded, before, after);
  std::vector<std::string> slugs;
  for (const auto& m : merged.extra_mods) slugs.push_back(m.slug);
  // "player-removed" does not return, because the run did not create it. "player-added" survives
  // although the run knew nothing of it, and the mod created by the run goes to the end.
  EXPECT_EQ(slugs, (std::vector<std::string>{"kept", "player-added", "created"}));
  EXPECT_EQ(merged.extra_mods[0].summary, "changed");
  EXPECT_FALSE(merged.optional_mods.count("dropped"));
  EXPECT_TRUE(merged.optional_mods.at("created"));
  // The run's copy has no such change, so the value must come from the loaded settings. Saving the
  // run's result as it stands would lose it.
  EXPECT_EQ(merged.memory_mib, 4096u);
}

}  // namespace

namespace {

// Makes an entry marked as an automatic and forced dependency, with or without a range. The name
// is copied from the member because the parameter has already been moved from.
settings::ExtraMod ranged(std::string slug, std::optional<std::string> range) {
  settings::ExtraMod m;
  m.slug = std::move(slug);
  m.name = m.slug;
  m.version_range = std::move(range);
  m.auto_dep = m.forced = true;
  return m;
}

TEST(ModrinthStaleRequirements, ReleaseTable) {
  modrinth::ScanResult clean;
  clean.complete = true;
  // The ranges currently declared by the scanned mods. An entry's range counts as still needed
  // when its text is among these, so ">=2.15" is stale although it resembles ">=2.14".
  clean.requirement_texts = {">=2.14", "*"};
  const std::set<std::string> curated = {"creativecore", "fabric-api", "sodium"};  // the drop's catalogue slugs

  // Still declared: untouched. Released: a curated slug leaves (and the requires lists), another
  // loses its range and keeps the rest.
  std::vector<settings::ExtraMod> mods = {ranged("creativecore", ">=2.15"), ranged("kept", ">=2.14"),
                                          ranged("other-lib", "^1"), ranged("plain", std::nullopt)};
  mods[3].requires_ = {"creativecore", "other-lib"};
  // True reports that something changed. "creativecore" is stale and curated, so its entry goes.
  // "other-lib" is stale but not curated, so only its range is cleared. "plain" has no range to
  // release.
  EXPECT_TRUE(mod_deps::release_stale_requirements(mods, curated, clean));
  ASSERT_EQ(mods.size(), 3u);
  EXPECT_EQ(mods[0].slug, "kept");
  EXPECT_EQ(mods[0].version_range, ">=2.14");
  EXPECT_EQ(mods[1].slug, "other-lib");
  EXPECT_FALSE(mods[1].version_range);
  EXPECT_TRUE(mods[1].forced);
  // The removed slug is taken out of the lists of the remaining mods too; otherwise "plain" would
  // go on requiring an entry that no longer exists.
  EXPECT_EQ(mods[2].requires_, std::vector<std::string>{"other-lib"});
  // Later runs leave it alone.
  EXPECT_FALSE(mod_deps::release_stale_requirements(mods, curated, clean));

  // Incomplete scans and scans with problems release nothing.
  std::vector<settings::ExtraMod> again = {ranged("creativecore", ">=9")};
  // Copied from the clean scan so that only the completeness flag differs; the problem case below
  // does the same. Both still lack ">=9" among their texts, so only these conditions hold the
  // release back.
  modrinth::ScanResult incomplete = clean;
  incomplete.complete = false;
  EXPECT_FALSE(mod_deps::release_stale_requirements(again, curated, incomplete));
  modrinth::ScanResult problems = clean;
  problems.problems.push_back(modrinth::DepProblem{});
  EXPECT_FALSE(mod_deps::release_stale_requirements(again, curated, problems));
  EXPECT_EQ(again.size(), 1u);

  // A drop without catalogue entries: stale entries only lose their range.
  EXPECT_TRUE(mod_deps::release_stale_requirements(again, {}, clean));
  // The same entry that the two refused scans left alone now loses its range but stays, because
  // its slug is not in the empty catalogue.
  ASSERT_EQ(again.size(), 1u);
  EXPECT_FALSE(again[0].version_range);
  std::vector<settings::ExtraMod> none;
  EXPECT_FALSE(mod_deps::release_stale_requirements(none, curated, clean));
}

}  // namespace
