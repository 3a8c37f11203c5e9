/*
 * Drives get_settings and set_settings by name with JSON argument text and checks the reply, the
 * file on disk and the effects. Each test gets a fresh AppState over an emptied data folder, so
 * what passes between calls is settings.json plus what the state holds in memory. set_settings
 * lays the sent record over the stored one and saves it, after which presence, analytics and the
 * cosmetics files react. A refused record writes no file, and a failed save sends no presence
 * message.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <set>
#include <vector>

#include "analytics/analytics.hpp"
#include "cosmetics/cosmetics.hpp"
#include "fakes.hpp"
#include "http/client.hpp"
#include "commands/app_state.hpp"
#include "lib/command_table.hpp"
#include "paths/paths.hpp"
#include "rich.hpp"
#include "settings/file.hpp"
#include "settings/record_json.hpp"
#include "support/call.hpp"
#include "golden.hpp"
#include "support/home.hpp"

namespace fs = std::filesystem;
using settings::Settings;

namespace {

// Compared as a whole string, so the order and spelling of all twenty keys matter. An unset
// optional is written as null, not left out.
const char* const default_reply =
    R"({"msa_client_id":null,"memory_mib":null,"prefer_vulkan":false,"discord_presence":true,)"
    R"("crash_reporting":false,"usage_stats":null,"consent_age_16":null,"optional_mods":{},"extra_mods":[],)"
    R"("removed_mods":[],"cosmetics":{},"cosmetic_friends":{},"nv_threaded_opt_off":false,)"
    R"("nv_prefer_max_pstate":false,"nv_vsync_force_off":false,"skin_history_lookup":false,)"
    R"("presence_badges":true,"import_prompted":false,"last_played":null,"account_settings":{}})";

// The record is pasted in as raw text, not built as a JSON value, so a test can send a repeated
// key, a wrong type or an array unchanged.
std::string set_args(const std::string& record) { return R"({"newSettings":)" + record + "}"; }

std::string compact(const Settings& s) { return util::json::dump_compact(settings::to_json(s)); }

struct Commands : ::testing::Test {
  std::shared_ptr<lib::PresenceChannel> presence;
  std::unique_ptr<lib::AppState> state;
  void SetUp() override {
    support::clear_data();
    presence = std::make_shared<lib::PresenceChannel>();
    state = std::make_unique<lib::AppState>(presence, nullptr);
  }
  void TearDown() override {
    // The state goes first, so that it no longer exists when the data folder is cleared under it.
    state.reset();
    support::clear_data();
  }
  lib::Outcome call(const std::string& name, const std::string& args = "{}") {
    return support::call(*state, name, args);
  }
  // Drains the channel with a zero wait and stops at the first empty receive, so a second call
  // returns just what was sent since the first.
  std::vector<std::uint8_t> presence_messages() {
    std::vector<std::uint8_t> out;
    while (auto m = presence->recv_for(std::chrono::milliseconds(0))) out.push_back(*m);
    return out;
  }
};

}  // namespace

TEST_F(Commands, GetSettingsOnAFreshDataFolderAnswersTheDefaults) {
  lib::Outcome o = call("get_settings");
  ASSERT_TRUE(o.resolved) << o.body;
  EXPECT_EQ(o.body, default_reply);
  EXPECT_FALSE(fs::exists(settings::settings_path()));
}

TEST_F(Commands, SetSettingsWithTheDefaultRecordWritesTheGoldenFile) {
  lib::Outcome got = call("get_settings");
  ASSERT_TRUE(got.resolved);
  lib::Outcome o = call("set_settings", set_args(got.body));
  ASSERT_TRUE(o.resolved) << o.body;
  EXPECT_EQ(o.body, "null");
  EXPECT_EQ(support::read(settings::settings_path()), settings_test::fixture("default.json"));
  EXPECT_TRUE(presence_messages().empty());
}

// The sent record differs from the stored one in cosmetics alone. The file must still equal
// rich.json, so set_settings takes cosmetics from the stored record and ignores the sent ones
// without refusing the call.
TEST_F(Commands, SetSettingsKeepsTheStoredCosmetics) {
  ASSERT_TRUE(settings::save(rich_settings()).ok());
  Settings sent = rich_settings();
  sent.cosmetics = {{"head", "crown"}};
  lib::Outcome o = call("set_settings", set_args(compact(sent)));
  ASSERT_TRUE(o.resolved) << o.body;
  EXPECT_EQ(support::read(settings::settings_path()), settings_test::fixture("rich.json"));
  lib::Outcome back = call("get_settings");
  EXPECT_EQ(back.body, compact(rich_settings()));
}

// One unreadable value turns the whole record into defaults. The import_prompted:true beside each
// bad value is the probe: it would show in the reply if the good half were kept. For memory_mib,
// 4294967295 is the largest u32 and is kept, while 4294967296 is one too many.
TEST_F(Commands, GetSettingsAnswersTheRecordNotTheFile) {
  struct Case {
    const char* name;
    std::string file;
    std::string reply;
  } cases[] = {
      {"unknown keys dropped", R"({"theme":"dark","zoom":{"a":[1]},"import_prompted":true})",
       compact([] {
         Settings s;
         s.import_prompted = true;
         return s;
       }())},
      {"repeated key falls back", R"({"import_prompted":true,"import_prompted":true})", default_reply},
      {"memory out of range falls back", R"({"import_prompted":true,"memory_mib":4294967296})", default_reply},
      {"negative memory falls back", R"({"import_prompted":true,"memory_mib":-2048})", default_reply},
      {"fractional memory falls back", R"({"import_prompted":true,"memory_mib":2048.5})", default_reply},
      {"largest memory is kept", R"({"memory_mib":4294967295})",
       compact([] {
         Settings s;
         s.memory_mib = 4294967295u;
         return s;
       }())},
  };
  for (const auto& c : cases) {
    // The file changes behind a living state, so each get_settings has to read the disk again; a
    // record cached from the previous case would give the wrong reply.
    support::write(settings::settings_path(), c.file);
    lib::Outcome o = call("get_settings");
    ASSERT_TRUE(o.resolved) << c.name;
    EXPECT_EQ(o.body, c.reply) << c.name;
  }
}

// An args text that is not an object, such as [1], counts as one without the key. In the last case
// d sorts before p, so the integer 1 of discord_presence is reported although the null of
// prefer_vulkan comes first in the text.
TEST_F(Commands, NewSettingsRefusals) {
  const std::string prefix = "invalid args `newSettings` for command `set_settings`: ";
  struct Case {
    std::string args;
    std::string reason;
  } cases[] = {
      {"{}", "command set_settings missing required key newSettings"},
      {"[1]", "command set_settings missing required key newSettings"},
      {set_args(R"("all")"), R"(invalid type: string \"all\", expected struct Settings)"},
      {set_args("null"), "invalid type: null, expected struct Settings"},
      {set_args(R"({"prefer_vulkan":null})"), "invalid type: null, expected a boolean"},
      {set_args(R"({"memory_mib":4096.5})"), "invalid type: floating point `4096.5`, expected u32"},
      {set_args(R"({"memory_mib":-1})"), "invalid value: integer `-1`, expected u32"},
      {set_args(R"({"memory_mib":4294967296})"), "invalid value: integer `4294967296`, expected u32"},
      {set_args(R"({"optional_mods":null})"), "invalid type: null, expected a map"},
      {set_args(R"({"optional_mods":{"zoomify":"on"}})"), R"(invalid type: string \"on\", expected a boolean)"},
      {set_args(R"({"cosmetics":{"head":1}})"), "invalid type: integer `1`, expected a string"},
      {set_args(R"({"extra_mods":null})"), "invalid type: null, expected a sequence"},
      {set_args(R"({"removed_mods":{}})"), "invalid type: map, expected a sequence"},
      {set_args(R"({"extra_mods":[true]})"), "invalid type: boolean `true`, expected struct ExtraMod"},
      {set_args(R"({"extra_mods":[{"pins":{"26.1":"x"}}]})"), R"(invalid type: string \"x\", expected struct ExtraPin)"},
      {set_args(R"({"extra_mods":[{"pins":{"26.1":{"size":-1}}}]})"), "invalid value: integer `-1`, expected u64"},
      {set_args(R"({"account_settings":{"a":5}})"), "invalid type: integer `5`, expected struct AccountOverrides"},
      // Twenty valid values and one more; a bad value among the first twenty is named first.
      {set_args(R"([null,null,false,true,false,null,null,{},[],[],{},{},false,false,false,false,true,false,null,{},1])"),
       "invalid length 21, expected fewer elements in array"},
      {set_args(R"([null,null,null,true,false,null,null,{},[],[],{},{},false,false,false,false,true,false,null,{},1])"),
       "invalid type: null, expected a boolean"},
      // Keys are read in ascending byte order, so the first fault in that order is named.
      {set_args(R"({"prefer_vulkan":null,"discord_presence":1})"), "invalid type: integer `1`, expected a boolean"},
  };
  for (const auto& c : cases) {
    lib::Outcome o = call("set_settings", c.args);
    EXPECT_FALSE(o.resolved) << c.args;
    // The body is a JSON string, hence the outer quotes; quotes inside a reason are already
    // escaped in the table.
    EXPECT_EQ(o.body, "\"" + prefix + c.reason + "\"") << c.args;
  }
  EXPECT_FALSE(fs::exists(settings::settings_path()));
}

// An object changes the keys it names, an array changes as many leading fields as it has values,
// and null clears an optional rather than counting as absent.
TEST_F(Commands, NewSettingsForms) {
  // Every key the record leaves out keeps its stored value.
  auto stored_with = [](auto change) {
    Settings s = rich_settings();
    change(s);
    return s;
  };
  struct Case {
    std::string record;
    Settings expected;
  } cases[] = {
      {"{}", rich_settings()},
      {R"({"theme":"dark"})", rich_settings()},
      {R"({"bogus":1})", rich_settings()},
      {R"({"usage_stats":null,"memory_mib":null})", stored_with([](Settings& s) {
         s.usage_stats.reset();
         s.memory_mib.reset();
       })},
      {R"({"usage_stats":false})", stored_with([](Settings& s) { s.usage_stats = false; })},
      {R"({"extra_mods":[],"optional_mods":{}})", stored_with([](Settings& s) {
         s.extra_mods.clear();
         s.optional_mods.clear();
       })},
      {R"(["id",2048,false])", stored_with([](Settings& s) {
         // Three values fill the first three fields in record order. The other seventeen keep what
         // is stored.
         s.msa_client_id = "id";
         s.memory_mib = 2048;
         s.prefer_vulkan = false;
       })},
      {util::json::dump_compact([] {
         util::json::Json a = util::json::Json::array();
         const util::json::Json record = settings::to_json(Settings{});
         for (const auto& item : record.items()) a.push_back(item.value());
         return a;
       }()),
       stored_with([](Settings& s) {
         const auto cosmetics = s.cosmetics;
         s = Settings{};
         s.cosmetics = cosmetics;
       })},
      // A repeated key keeps its last value, as the page's parsed object would.
      {R"({"prefer_vulkan":true,"prefer_vulkan":false})", stored_with([](Settings& s) { s.prefer_vulkan = false; })},
  };
  for (const auto& c : cases) {
    // Stored anew for each case, because the previous call may have changed the file from which
    // omitted keys are taken.
    ASSERT_TRUE(settings::save(rich_settings()).ok());
    lib::Outcome o = call("set_settings", set_args(c.record));
    ASSERT_TRUE(o.resolved) << c.record << " " << o.body;
    Settings expected = c.expected;
    expected.cosmetics = rich_settings().cosmetics;  // the page never changes these
    EXPECT_EQ(settings::load(), expected) << c.record;
  }
}

TEST_F(Commands, AnAbsentKeyKeepsASavedAnswer) {
  // A saved "no" to usage statistics survives a record that does not name the key.
  ASSERT_TRUE(call("set_settings", set_args(R"({"usage_stats":false})")).resolved);
  ASSERT_TRUE(call("set_settings", set_args(R"({"memory_mib":4096})")).resolved);
  lib::Outcome back = call("get_settings");
  ASSERT_TRUE(back.resolved);
  EXPECT_NE(back.body.find(R"("usage_stats":false)"), std::string::npos) << back.body;
  EXPECT_NE(back.body.find(R"("memory_mib":4096)"), std::string::npos) << back.body;
}

// The new discord_presence is compared with the stored one, and a difference sends a byte, 0 for
// off and 1 for on. Here the default true becomes false (sends 0), stays false twice, the second
// time through an empty record (sends nothing), then becomes true (sends 1).
TEST_F(Commands, PresenceIsToldOfChangesOnly) {
  Settings off;
  off.discord_presence = false;
  ASSERT_TRUE(call("set_settings", set_args(compact(off))).resolved);
  EXPECT_EQ(presence_messages(), std::vector<std::uint8_t>{0});
  ASSERT_TRUE(call("set_settings", set_args(compact(off))).resolved);
  EXPECT_TRUE(presence_messages().empty());
  ASSERT_TRUE(call("set_settings", set_args("{}")).resolved);
  EXPECT_TRUE(presence_messages().empty());
  ASSERT_TRUE(call("set_settings", set_args(R"({"discord_presence":true})")).resolved);
  EXPECT_EQ(presence_messages(), std::vector<std::uint8_t>{1});
}

// The checks follow each call without waiting, so the mode and the id file must be settled before
// the reply. A yes creates analytics-id and a no removes it.
TEST_F(Commands, UsageStatisticsAnswerTakesEffectAtOnce) {
  // No event is recorded in this program, so the upload that a "yes" starts finds nothing to send.
  const fs::path id_file = paths::data_dir() / "analytics-id";
  Settings yes;
  yes.usage_stats = true;
  ASSERT_TRUE(call("set_settings", set_args(compact(yes))).resolved);
  EXPECT_EQ(analytics::mode(state->subsystem<analytics::Analytics>()), analytics::Mode::on);
  EXPECT_TRUE(fs::exists(id_file));

  Settings no;
  no.usage_stats = false;
  ASSERT_TRUE(call("set_settings", set_args(compact(no))).resolved);
  EXPECT_EQ(analytics::mode(state->subsystem<analytics::Analytics>()), analytics::Mode::off);
  EXPECT_FALSE(fs::exists(id_file));
  EXPECT_FALSE(fs::exists(paths::data_dir() / "analytics-queue.jsonl"));

  // Back to "not answered": no consent effect, the mode stays.
  ASSERT_TRUE(call("set_settings", set_args(R"({"usage_stats":null})")).resolved);
  EXPECT_EQ(analytics::mode(state->subsystem<analytics::Analytics>()), analytics::Mode::off);
}

// Saving usage_stats true must start an upload even when the answer is unchanged. The stored
// answer, the mode in memory and the queued line are prepared by hand, so the one set_settings
// call is what triggers the request.
TEST_F(Commands, EverySavedYesStartsAnUpload) {
  fakes::Server& fake = fakes::shared();
  fake.reset();
  const std::string host = http::service_base_url().substr(std::string("https://").size());
  fake.serve(host, "/v1/telemetry", fakes::Reply::json(nlohmann::json::object()));
  state = std::make_unique<lib::AppState>(presence, http::build_client());
  const fs::path queue = paths::data_dir() / "analytics-queue.jsonl";

  // The player said yes in an earlier run: the answer is stored, the mode is on, events wait.
  Settings yes;
  yes.usage_stats = true;
  ASSERT_TRUE(settings::save(yes).ok());
  analytics::init_mode(state->subsystem<analytics::Analytics>(), true);
  // The temporary stream closes at the end of this statement, so the line is on disk before the
  // command runs.
  std::ofstream(queue, std::ios::binary) << R"({"name":"e.1","ts":1000})" << "\n";
  // Saving the unchanged yes (with another change) sends them.
  ASSERT_TRUE(call("set_settings", set_args(R"({"usage_stats":true,"memory_mib":4096})")).resolved);

  // The upload sends the line and empties the queue; the ceiling is far above what it needs.
  const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The upload may finish after the reply, so the test polls until the queue file is gone.
  // Reaching the ceiling fails the next check instead of hanging.
  while (fs::exists(queue) && std::chrono::steady_clock::now() < ceiling)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(fs::exists(queue)) << "no upload started";
  auto posts = fake.requests(host, "/v1/telemetry");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].json()["events"][0]["name"], "e.1");
}

// Effects must come after the save: discord_presence goes from the default true to false here,
// which would send 0 had the save worked.
TEST_F(Commands, FailedSaveIsTheReplyAndHasNoEffects) {
  fs::create_directories(settings::settings_path());  // a folder where the file goes
  Settings off;
  off.discord_presence = false;
  lib::Outcome o = call("set_settings", set_args(compact(off)));
  EXPECT_FALSE(o.resolved);
  auto reply = nlohmann::json::parse(o.body);
  EXPECT_EQ(reply["kind"], "io");
  EXPECT_EQ(reply["message"].get<std::string>().rfind("I/O error: ", 0), 0u) << o.body;
  EXPECT_TRUE(presence_messages().empty());
}

// Fifty writers and fifty readers share one state. A reader may see the defaults, if it runs
// before the first write, or one complete written record. Which record ends up in the file depends
// on timing.
TEST_F(Commands, ConcurrentCallsLeaveOneWrittenRecord) {
  constexpr int calls = 100;
  std::vector<Settings> written;
  std::set<std::string> known = {default_reply};
  for (int i = 0; i < calls / 2; ++i) {
    Settings s;
    s.memory_mib = 1024 + i;
    s.last_played = "drop-" + std::to_string(i);
    // Gives lists of zero to four entries, so records differ in length and a mix of two is easier
    // to notice. For i = 7 the list holds m7 twice, beside memory_mib 1031 and drop-7.
    s.removed_mods.assign(static_cast<std::size_t>(i % 5), "m" + std::to_string(i));
    written.push_back(s);
    known.insert(compact(s));
  }
  std::vector<std::future<lib::Outcome>> pending;
  for (int i = 0; i < calls; ++i) {
    if (i % 2 == 0)
      pending.push_back(support::start_call(*state, "set_settings", set_args(compact(written[static_cast<std::size_t>(i / 2)]))));
    else
      pending.push_back(support::start_call(*state, "get_settings"));
  }
  for (int i = 0; i < calls; ++i) {
    lib::Outcome o = pending[static_cast<std::size_t>(i)].get();
    ASSERT_TRUE(o.resolved) << o.body;
    if (i % 2 == 1) {
      EXPECT_TRUE(known.count(o.body)) << "a read saw a record nobody wrote: " << o.body;
    }
  }
  // Uses parse_settings because load would hide an unreadable file behind the defaults.
  auto on_disk = settings::parse_settings(support::read(settings::settings_path()));
  ASSERT_TRUE(on_disk.ok()) << on_disk.error().message;
  EXPECT_NE(std::find(written.begin(), written.end(), *on_disk), written.end());
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(paths::data_dir())) left.insert(e.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"settings.json"});
}

// follow_saved_settings comes before the save whose effect is tested. The test changes
// cosmetic_friends, since set_settings ignores a sent cosmetics value.
TEST_F(Commands, SetSettingsRewritesTheCosmeticsFileOfEveryGameFolder) {
  cosmetics::follow_saved_settings(*state);
  const fs::path instance = paths::instances_dir() / "26.1";
  const fs::path account = instance / "accounts" / "acc";
  fs::create_directories(account);
  lib::Outcome got = call("get_settings");
  ASSERT_TRUE(got.resolved);
  std::string record = got.body;
  // 21 is the length of the empty entry searched for: 18 for the quoted key, 1 for the colon, 2
  // for the braces.
  record.replace(record.find(R"("cosmetic_friends":{})"), 21,
                 R"("cosmetic_friends":{"00000000-0000-0000-0000-000000000001":{"head":"halo"}})");
  lib::Outcome o = call("set_settings", set_args(record));
  ASSERT_TRUE(o.resolved) << o.body;
  for (const fs::path& dir : {instance, account}) {
    const fs::path file = dir / "config" / "ostrel" / "cosmetics.json";
    ASSERT_TRUE(fs::exists(file)) << dir;
    EXPECT_NE(support::read(file).find(R"("head": "halo")"), std::string::npos);
  }
}
