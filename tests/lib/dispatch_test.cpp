/*
 * Checks the command table and the way from a command name and its JSON argument text to an
 * answer. Most tests go through `call`, which hands back an Outcome: whether the command resolved,
 * and a JSON body. A call refused for its name or arguments has a JSON string as its body, while a
 * command's own failure is an object with a kind and a message. The bytes payload test builds its
 * lib::Call by hand, because it has to set a flag on it. State that a command acts on is reached
 * through fakes::test_state().
 */
#include <gtest/gtest.h>

#include <future>

#include <fmt/format.h>

#include "commands/app_state.hpp"
#include "lib/command_table.hpp"
#include "support/call.hpp"
#include "test_state.hpp"

namespace {

using support::call;

// The fixture is empty and resets nothing between tests, so what one test registers in the shared
// state is not cleared here.
struct WithState : ::testing::Test {};

}  // namespace

TEST(CommandTable, HasTheFiftyFourCommandsOnce) {
  const auto& t = lib::command_table();
  EXPECT_EQ(t.size(), 54u);
  std::set<std::string> names;
  int inline_count = 0;
  for (const auto& row : t) {
    names.insert(row.name);
    // Each row holds either an inline body or a task body, and std::get would throw on anything
    // else. Adding a command means raising both 54s, and the 4 as well if it is inline; the set of
    // names catches a duplicate that the table's size alone would not.
    if (std::holds_alternative<lib::InlineBody>(row.body)) {
      ++inline_count;
      EXPECT_NE(std::get<lib::InlineBody>(row.body).run, nullptr) << row.name;
    } else {
      EXPECT_NE(std::get<lib::TaskBody>(row.body).run, nullptr) << row.name;
    }
  }
  EXPECT_EQ(names.size(), 54u);
  EXPECT_EQ(inline_count, 4);
}

// Bodies are compared as exact text, so the wording is part of what is tested. Names match
// exactly, including case and trailing spaces. The u32 rows sit just outside the range: -1 below
// it and 4294967296 one above the largest value, 4294967295. When two arguments are wrong, as for
// import_settings, only `options` is reported, and a bad list element is reported under the name
// of the whole list.
TEST_F(WithState, Refusals) {
  struct Case {
    const char* name;
    const char* args;
    const char* body;
  } cases[] = {
      {"Play", "{}", R"("Command Play not found")"},
      {"play ", "{}", R"("Command play  not found")"},
      {"dev_play", "{}", R"("Command dev_play not found")"},
      {"play", "{}", R"("invalid args `dropId` for command `play`: command play missing required key dropId")"},
      {"play", "[1]", R"("invalid args `dropId` for command `play`: command play missing required key dropId")"},
      {"play", R"({"dropId":null})", R"("invalid args `dropId` for command `play`: invalid type: null, expected a string")"},
      {"cape_gallery", R"({"offset":-1,"limit":5})",
       R"("invalid args `offset` for command `cape_gallery`: invalid value: integer `-1`, expected u32")"},
      {"cape_gallery", R"({"offset":4294967296,"limit":5})",
       R"("invalid args `offset` for command `cape_gallery`: invalid value: integer `4294967296`, expected u32")"},
      {"cape_gallery", R"({"offset":1.5,"limit":5})",
       R"("invalid args `offset` for command `cape_gallery`: invalid type: floating point `1.5`, expected u32")"},
      {"search_modrinth", R"({"dropId":"26.1","query":"","offset":0,"sort":"relevance","category":5})",
       R"("invalid args `category` for command `search_modrinth`: invalid type: integer `5`, expected a string")"},
      {"import_client_layout", R"({"client":"other","overwrite":true})",
       R"("invalid args `client` for command `import_client_layout`: unknown variant `other`, expected `lunar` or `labymod`")"},
      {"import_settings", R"({"options":"yes","servers":1})",
       R"("invalid args `options` for command `import_settings`: invalid type: string \"yes\", expected a boolean")"},
      {"screenshot_delete", R"({"paths":["a",2]})",
       R"("invalid args `paths` for command `screenshot_delete`: invalid type: integer `2`, expected a string")"},
      // Text that is not JSON is no "no arguments": the context would be cleared by it.
      {"analytics_context", "not json at all", "PARSE"},
      {"play", R"({"dropId":"a")", "PARSE"},
      // A repeated key, first or last one winning, is refused as the record readers refuse it.
      {"analytics_context", R"({"loc":"de","loc":null})",
       R"("invalid args `loc` for command `analytics_context`: duplicate field `loc`")"},
      {"play", R"({"dropId":"a","dropId":"b"})",
       R"("invalid args `dropId` for command `play`: duplicate field `dropId`")"},
  };
  for (const auto& c : cases) {
    lib::Outcome o = call(c.name, c.args);
    EXPECT_FALSE(o.resolved) << c.name;
    // PARSE marks rows where only the start of the body is fixed; rfind with position 0 matches
    // nowhere but at the front. The argument named is `dropId` for play and `loc` for anything
    // else, so a PARSE row for a third command needs its own choice here.
    if (std::string_view(c.body) == "PARSE") {
      // The reader's own description of the fault follows the argument error's prefix.
      EXPECT_EQ(o.body.rfind(fmt::format(R"("invalid args `{}` for command `{}`: )",
                                         std::string_view(c.name) == "play" ? "dropId" : "loc", c.name), 0), 0u)
          << c.name << " " << o.body;
      continue;
    }
    EXPECT_EQ(o.body, c.body) << c.name << " " << c.args;
  }
}

TEST_F(WithState, BytesPayloadIsRefusedForKeyedArguments) {
  // The callback and the test share the promise, so it outlives whichever finishes first. It also
  // means that a callback dropped without being called leaves get() waiting rather than throwing.
  auto p = std::make_shared<std::promise<lib::Outcome>>();
  lib::Call c;
  c.name = "get_skin";
  c.bytes_payload = true;
  c.respond = [p](lib::Outcome o) { p->set_value(std::move(o)); };
  lib::invoke_handler(fakes::test_state(), std::move(c));
  EXPECT_EQ(p->get_future().get().body,
            R"("invalid args `id` for command `get_skin`: command get_skin expected a value for key id but the IPC call used a bytes payload")");
}

TEST_F(WithState, StopGame) {
  lib::Outcome o = call("stop_game", R"({"dropId":"26.1"})");
  EXPECT_FALSE(o.resolved);
  EXPECT_EQ(o.body, R"({"kind":"state","message":"26.1 is not running"})");
  // No game process runs here: a registered session is enough for stop_game to resolve, and the
  // proof that it acted is the session's stop signal having fired.
  auto s = fakes::test_state().running_games.register_session("26.2");
  o = call("stop_game", R"({"dropId":"26.2"})");
  EXPECT_TRUE(o.resolved);
  EXPECT_EQ(o.body, "null");
  EXPECT_TRUE(s.stop->fired());
}

// Null is accepted for all three context arguments, unlike play's `dropId`. The last call leaves
// out `name` and is refused, so inline commands have their arguments checked too.
TEST_F(WithState, InlineAnalyticsCommandsAnswerNull) {
  EXPECT_EQ(call("analytics_track", R"({"name":"nav.view","props":{"view":"mods"}})").body, "null");
  EXPECT_EQ(call("analytics_context", R"({"loc":null,"tz":null,"account":null})").body, "null");
  EXPECT_FALSE(call("analytics_track", R"({"props":{}})").resolved);
}
