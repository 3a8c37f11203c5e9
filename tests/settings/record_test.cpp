/*
 * Checks the Settings record by itself: how text becomes a record, how a record becomes text, and
 * the helpers that work on a loaded one. File text and an already parsed document have separate
 * readers, and a written record must come back equal through both. Reading is all or nothing, so
 * one fault in a nested mod, pin or account refuses the whole text. The helper tests cover
 * per-account overrides, restoring a removed mod and telling whether mod choices changed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rich.hpp"
#include "settings/account.hpp"
#include "settings/change.hpp"
#include "settings/file.hpp"
#include "settings/record_json.hpp"
#include "golden.hpp"
#include "support/home.hpp"

using settings::AccountOverrides;
using settings::ExtraMod;
using settings::ExtraPin;
using settings::Settings;

namespace {

// Builds an expected record as the defaults plus one change, so a case shows just what its text
// should alter.
Settings with(const std::function<void(Settings&)>& change) {
  Settings s;
  change(s);
  return s;
}

ExtraMod mod(const std::string& slug) {
  ExtraMod m;
  m.slug = slug;
  return m;
}

// The default record in array form, one value per field in record order; despite the name it also
// holds flags and empty collections. A case below swaps the closing bracket for one more null to
// get 21 values, which is refused.
const std::string twenty_nulls_but_flags =
    R"([null,null,false,true,false,null,null,{},[],[],{},{},false,false,false,false,true,false,null,{}])";

}  // namespace

TEST(SettingsRecord, DefaultIsWhatEmptyObjectReads) {
  Settings d;
  EXPECT_TRUE(d.discord_presence);
  EXPECT_TRUE(d.presence_badges);
  EXPECT_FALSE(d.prefer_vulkan || d.crash_reporting || d.nv_threaded_opt_off || d.nv_prefer_max_pstate ||
               d.nv_vsync_force_off || d.skin_history_lookup || d.import_prompted);
  // These are optionals, so the test is for presence: an unset usage_stats means not answered,
  // which differs from a stored false.
  EXPECT_FALSE(d.msa_client_id || d.memory_mib || d.usage_stats || d.consent_age_16 || d.last_played);
  auto r = settings::parse_settings("{}");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, d);
}

// Reading settings.json text: what each value reads as, or nothing when the record is unreadable.
TEST(SettingsRecord, ReadingRules) {
  // A repeated key is refused where the names are record fields, but in a map such as cosmetics or
  // pins the last entry wins: head given as halo, then crown, reads as crown. Unknown keys are
  // skipped, in nested records too, and letter case matters. Integers must be written as such, so
  // 4096.0 and 4e3 are refused although whole. Null suits an optional but not a flag, list or map.
  struct Case {
    std::string text;
    std::optional<Settings> expected;
  } cases[] = {
      {R"({"discord_presence":false})", with([](Settings& s) { s.discord_presence = false; })},
      {R"({"usage_stats":null})", Settings{}},
      {R"({"usage_stats":false,"consent_age_16":true})", with([](Settings& s) {
         s.usage_stats = false;
         s.consent_age_16 = true;
       })},
      {R"({"prefer_vulkan":null})", std::nullopt},
      {R"({"memory_mib":4096})", with([](Settings& s) { s.memory_mib = 4096; })},
      {R"({"memory_mib":4294967295})", with([](Settings& s) { s.memory_mib = 4294967295u; })},
      {R"({"memory_mib":null})", Settings{}},
      {R"({"memory_mib":4096.0})", std::nullopt},
      {R"({"memory_mib":4e3})", std::nullopt},
      {R"({"memory_mib":-1})", std::nullopt},
      {R"({"memory_mib":4294967296})", std::nullopt},
      {R"({"memory_mib":"4096"})", std::nullopt},
      {R"({"optional_mods":null})", std::nullopt},
      {R"({"optional_mods":{}})", Settings{}},
      {R"({"optional_mods":{"zoomify":"yes"}})", std::nullopt},
      {R"({"cosmetics":{"head":5}})", std::nullopt},
      {R"({"cosmetics":{"head":"halo","head":"crown"}})", with([](Settings& s) { s.cosmetics = {{"head", "crown"}}; })},
      {R"({"cosmetic_friends":{"f":{"back":"wings"}}})",
       with([](Settings& s) { s.cosmetic_friends = {{"f", {{"back", "wings"}}}}; })},
      {R"({"cosmetic_friends":{"f":"wings"}})", std::nullopt},
      {R"({"removed_mods":["a","a"]})", with([](Settings& s) { s.removed_mods = {"a", "a"}; })},
      {R"({"removed_mods":[1]})", std::nullopt},
      {R"({"theme":"dark"})", Settings{}},
      {R"({"theme":{"deep":[1,{"x":null}]},"last_played":"26.1"})", with([](Settings& s) { s.last_played = "26.1"; })},
      {R"({"last_played":"a","last_played":"a"})", std::nullopt},
      {R"({"Discord_presence":false})", Settings{}},
      // A fault anywhere makes the whole record unreadable.
      {R"({"prefer_vulkan":true,"memory_mib":-1})", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {"5", std::nullopt},
      {R"("settings")", std::nullopt},
      // Array form.
      {R"(["id",2048,true])", with([](Settings& s) {
         // A short array leaves the later fields at their defaults here, where set_settings would
         // keep the stored values.
         s.msa_client_id = "id";
         s.memory_mib = 2048;
         s.prefer_vulkan = true;
       })},
      {twenty_nulls_but_flags, Settings{}},
      {twenty_nulls_but_flags.substr(0, twenty_nulls_but_flags.size() - 1) + ",null]", std::nullopt},
      // User-added mods.
      {R"({"extra_mods":[{"slug":"iris"}]})", with([](Settings& s) { s.extra_mods = {mod("iris")}; })},
      {R"({"extra_mods":[{"slug":"iris","icon":null}]})", with([](Settings& s) { s.extra_mods = {mod("iris")}; })},
      {R"({"extra_mods":[["iris"]]})", with([](Settings& s) { s.extra_mods = {mod("iris")}; })},
      {R"({"extra_mods":[["iris","Iris",null,null,null,{},[],["sodium"],[],false,true,">=1"]]})",
       with([](Settings& s) {
         // The array form of a mod has twelve places: slug and name first, the required mods
         // eighth, forced eleventh and the version range last. The member is requires_ because
         // requires is a C++20 keyword; the JSON key has no underscore.
         ExtraMod m = mod("iris");
         m.name = "Iris";
         m.requires_ = {"sodium"};
         m.forced = true;
         m.version_range = ">=1";
         s.extra_mods = {m};
       })},
      {R"({"extra_mods":[["iris","Iris",null,null,null,{},[],[],[],false,true,null,1]]})", std::nullopt},
      {R"({"extra_mods":null})", std::nullopt},
      {R"({"extra_mods":["iris"]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","pins":null}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","requires":null}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","forced":null}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","slug":"iris"}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","color":"red"}]})", with([](Settings& s) { s.extra_mods = {mod("iris")}; })},
      {R"({"extra_mods":[{"slug":"iris","pins":{"26.1":{"size":0,"extra":1},"26.1":{"size":18446744073709551615}}}]})",
       with([](Settings& s) {
         ExtraMod m = mod("iris");
         // The largest u64 must survive exactly, which a detour through double would not allow.
         // The second 26.1 entry replaces the first.
         m.pins["26.1"].size = 18446744073709551615ull;
         s.extra_mods = {m};
       })},
      {R"({"extra_mods":[{"slug":"iris","pins":{"26.1":{"url":"a","url":"b"}}}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","pins":{"26.1":{"size":-1}}}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","pins":{"26.1":{"size":1.5}}}]})", std::nullopt},
      {R"({"extra_mods":[{"slug":"iris","pins":{"26.1":["1.0","release","a.jar","u","s",7,"x"]}}]})", std::nullopt},
      // Account overrides.
      {R"({"account_settings":{"a":{}}})", with([](Settings& s) { s.account_settings = {{"a", {}}}; })},
      {R"({"account_settings":{"a":{"memory_mib":2048,"note":"x"}}})",
       with([](Settings& s) { s.account_settings = {{"a", {2048, std::nullopt}}}; })},
      {R"({"account_settings":{"a":[2048]}})",
       with([](Settings& s) { s.account_settings = {{"a", {2048, std::nullopt}}}; })},
      {R"({"account_settings":{"a":[2048,true,1]}})", std::nullopt},
      {R"({"account_settings":{"a":{"memory_mib":-1}}})", std::nullopt},
      {R"({"account_settings":{"a":{"memory_mib":4294967296}}})", std::nullopt},
      {R"({"account_settings":{"a":{"memory_mib":1.5}}})", std::nullopt},
      {R"({"account_settings":{"a":{"memory_mib":1,"memory_mib":2}}})", std::nullopt},
      {R"({"account_settings":{"a":"fast"}})", std::nullopt},
      {R"({"account_settings":null})", std::nullopt},
      {R"({"account_settings":{"a":{"prefer_vulkan":true},"a":{"prefer_vulkan":false}}})",
       with([](Settings& s) { s.account_settings = {{"a", {std::nullopt, false}}}; })},
  };
  for (const auto& c : cases) {
    auto r = settings::parse_settings(c.text);
    if (!c.expected) {
      EXPECT_FALSE(r.ok()) << c.text;
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message;
    EXPECT_EQ(*r, *c.expected) << c.text;
  }
}

// The type, range and length reasons read the same as those set_settings gives after its prefix.
// The duplicate field reason belongs to file text, since a repeated key sent to set_settings keeps
// its last value. The account case has three values for two fields.
TEST(SettingsRecord, ReaderReasons) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {R"({"last_played":"a","last_played":"b"})", "duplicate field `last_played`"},
      {R"({"extra_mods":[{"name":"a","name":"b"}]})", "duplicate field `name`"},
      {R"({"memory_mib":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"prefer_vulkan":null})", "invalid type: null, expected a boolean"},
      {R"({"extra_mods":[5]})", "invalid type: integer `5`, expected struct ExtraMod"},
      {R"({"account_settings":{"a":[1,true,1]}})", "invalid length 3, expected fewer elements in array"},
  };
  for (const auto& c : cases) {
    auto r = settings::parse_settings(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message, c.reason) << c.text;
  }
}

// The 21 line breaks are one after the opening brace and one after each of the twenty values,
// which holds because an empty list or map stays on one line.
TEST(SettingsRecord, PrettyLayoutMatchesTheGoldenFiles) {
  EXPECT_EQ(settings::pretty_text(Settings{}), settings_test::fixture("default.json"));
  EXPECT_EQ(settings::pretty_text(rich_settings()), settings_test::fixture("rich.json"));
  // The default record: "{", twenty keys, "}" and no final line break.
  std::string text = settings::pretty_text(Settings{});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
  EXPECT_NE(text.back(), '\n');
}

// Indented text goes through parse_settings, as from the file, and compact text through Document
// and from_json_value. The rich record matters because a field forgotten on one side would still
// look right with the defaults.
TEST(SettingsRecord, WrittenRecordsReadBackEqual) {
  for (const Settings& s : {Settings{}, rich_settings()}) {
    auto file = settings::parse_settings(settings::pretty_text(s));
    ASSERT_TRUE(file.ok()) << file.error().message;
    EXPECT_EQ(*file, s);
    auto doc = util::json::Document::parse(util::json::dump_compact(settings::to_json(s)));
    ASSERT_TRUE(doc.ok());
    auto payload = settings::from_json_value(doc->root());
    ASSERT_TRUE(payload.ok()) << payload.error().message;
    EXPECT_EQ(*payload, s);
  }
}

// An override replaces the global value when it is present, even if it is false: acct-b turns
// prefer_vulkan off while the base has it on. An unset override lets the base through, so acct-a
// keeps true beside its own 6144.
TEST(AccountOverrides, SettingsForOneAccount) {
  Settings base = with([](Settings& s) {
    s.prefer_vulkan = true;
    s.account_settings = {{"acct-a", {6144, std::nullopt}},
                          {"acct-b", {std::nullopt, false}},
                          {"acct-c", {std::nullopt, std::nullopt}}};
  });
  struct Case {
    const char* account;
    std::optional<std::uint32_t> memory_mib;
    bool prefer_vulkan;
  } cases[] = {
      {"acct-a", 6144, true},
      {"acct-b", std::nullopt, false},
      {"acct-c", std::nullopt, true},
      {"ACCT-A", std::nullopt, true},  // byte for byte
      {"nobody", std::nullopt, true},
  };
  for (const auto& c : cases) {
    Settings s = settings::settings_for_account(base, c.account);
    EXPECT_EQ(s.memory_mib, c.memory_mib) << c.account;
    EXPECT_EQ(s.prefer_vulkan, c.prefer_vulkan) << c.account;
    // The result still carries the full override table; applying an account does not consume or
    // trim it.
    EXPECT_EQ(s.account_settings, base.account_settings) << c.account;
  }
  Settings global_memory = base;
  // The cases above leave the global memory unset. With 3072 there and no memory override for
  // acct-b, the global value must come through.
  global_memory.memory_mib = 3072;
  EXPECT_EQ(settings::settings_for_account(global_memory, "acct-b").memory_mib, 3072u);
  EXPECT_EQ(settings::settings_for_account(Settings{}, "acct-a"), Settings{});
}

// Restoring takes out each occurrence of the slug and switches its optional_mods entry on, so a,
// b, a becomes b. The return value says whether the slug was in removed_mods; c was not, so its
// flag stays false.
TEST(SettingsRecord, RestoreCuratedMod) {
  Settings s = with([](Settings& x) {
    x.removed_mods = {"a", "b", "a"};
    x.optional_mods = {{"a", false}, {"c", false}};
  });
  EXPECT_TRUE(settings::restore_curated_mod(s, "a"));
  EXPECT_EQ(s.removed_mods, std::vector<std::string>{"b"});
  EXPECT_TRUE(s.optional_mods.at("a"));
  EXPECT_FALSE(settings::restore_curated_mod(s, "c"));
  EXPECT_FALSE(s.optional_mods.at("c"));
  EXPECT_EQ(s.removed_mods, std::vector<std::string>{"b"});
}

// The comparison ignores removed_mods and the other keys. Presence counts as well as value, so
// adding an entry that is false is a difference, and so is a new order of extra_mods.
TEST(SettingsChange, ModChoicesTakePartOnlyThroughOptionalAndExtraMods) {
  Settings stored = rich_settings();
  struct Case {
    const char* name;
    std::function<void(Settings&)> change;
    bool differ;
  } cases[] = {
      {"same record", [](Settings&) {}, false},
      {"removed mods only", [](Settings& s) { s.removed_mods.push_back("c"); }, false},
      {"other keys", [](Settings& s) { s.memory_mib = 1024; s.last_played = "x"; }, false},
      {"a flag flipped", [](Settings& s) { s.optional_mods["zoomify"] = false; }, true},
      {"an entry added", [](Settings& s) { s.optional_mods["new"] = false; }, true},
      {"an entry removed", [](Settings& s) { s.optional_mods.erase("zoomify"); }, true},
      {"extra mods reordered", [](Settings& s) { std::swap(s.extra_mods[0], s.extra_mods[1]); }, true},
      {"one pin changed", [](Settings& s) { s.extra_mods[0].pins["26.1"].size = 1; }, true},
  };
  for (const auto& c : cases) {
    Settings next = stored;
    c.change(next);
    EXPECT_EQ(settings::mod_choices_differ(stored, next), c.differ) << c.name;
  }
}
