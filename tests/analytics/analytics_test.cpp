// Recording under consent, the props checks and the queue file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "analytics/analytics.hpp"
#include "data_home.hpp"
#include "util/fs.hpp"

namespace {

namespace fs = std::filesystem;
using util::json::Json;

fs::path queue() { return testing_data_home::data_dir() / "analytics-queue.jsonl"; }
fs::path id_file() { return testing_data_home::data_dir() / "analytics-id"; }

std::string read(const fs::path& p) {
  auto r = util::read_file(p);
  return r.ok() ? *r : std::string();
}

std::vector<std::string> lines_of(const fs::path& p) {
  std::string text = read(p);
  std::vector<std::string> out;
  for (auto l : analytics::split_lines(text)) out.emplace_back(l);
  return out;
}

class Analytics : public ::testing::Test {
 protected:
  analytics::Analytics usage;
  void SetUp() override {
    testing_data_home::data_dir();
    analytics::init_mode(usage, true);
    analytics::apply_consent(usage, false);  // drops anything held, deletes both files
    analytics::init_mode(usage, std::nullopt);
  }
};

TEST_F(Analytics, UndecidedHoldsTwoHundredInMemory) {
  for (int i = 0; i < 201; ++i) analytics::track(usage, "e." + std::to_string(i), Json{{"i", i}});
  auto held = analytics::buffered_events(usage);
  ASSERT_EQ(held.size(), 200u);
  EXPECT_EQ(held.front().name, "e.0");
  EXPECT_EQ(held.back().name, "e.199");
  EXPECT_FALSE(fs::exists(queue()));
  EXPECT_FALSE(analytics::is_enabled(usage));
}

TEST_F(Analytics, ConsentGivenWritesHeldEventsInOrder) {
  analytics::track(usage, "first", Json{{"n", 1}});
  analytics::track(usage, "second", nullptr);
  analytics::track(usage, "third", Json{{"b", 1}, {"a", 2}});
  auto held = analytics::buffered_events(usage);
  analytics::apply_consent(usage, true);
  EXPECT_TRUE(analytics::is_enabled(usage));
  EXPECT_TRUE(analytics::buffered_events(usage).empty());
  auto lines = lines_of(queue());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"name":"first","ts":)" + std::to_string(held[0].ts) + R"(,"props":{"n":1}})");
  EXPECT_EQ(lines[1], R"({"name":"second","ts":)" + std::to_string(held[1].ts) + "}");
  EXPECT_EQ(lines[2], R"({"name":"third","ts":)" + std::to_string(held[2].ts) + R"(,"props":{"a":2,"b":1}})");
  std::string id = read(id_file());
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(analytics::load_or_create_id().value_or(""), id);

  analytics::track(usage, "fourth", Json::object());
  lines = lines_of(queue());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[3].find(R"("props":{})"), std::string::npos);
  EXPECT_EQ(read(queue()).back(), '\n');

  // Saying yes again, or nothing, changes nothing.
  analytics::apply_consent(usage, true);
  analytics::apply_consent(usage, std::nullopt);
  EXPECT_TRUE(analytics::is_enabled(usage));
  EXPECT_EQ(lines_of(queue()).size(), 4u);
}

TEST_F(Analytics, ConsentWithdrawnDeletesQueueAndInstallId) {
  analytics::apply_consent(usage, true);
  std::string first_id = read(id_file());
  analytics::track(usage, "kept", nullptr);
  ASSERT_TRUE(fs::exists(queue()));
  analytics::apply_consent(usage, false);
  EXPECT_FALSE(fs::exists(queue()));
  EXPECT_FALSE(fs::exists(id_file()));
  analytics::track(usage, "dropped", nullptr);
  EXPECT_FALSE(fs::exists(queue()));
  analytics::apply_consent(usage, true);
  EXPECT_NE(read(id_file()), first_id);
  EXPECT_FALSE(fs::exists(queue()));  // yes with nothing held makes the id, not the queue
}

TEST_F(Analytics, NamesAndPropsAreChecked) {
  analytics::apply_consent(usage, true);
  struct Case {
    std::string name;
    Json props;
    bool recorded;
    std::string props_text;  // "" for no props key
  };
  std::string three_bytes = "\xE2\x82\xAC";  // one character, three bytes
  std::string twenty_two;
  for (int i = 0; i < 22; ++i) twenty_two += three_bytes;
  Json exact = Json{{"k", std::string(2048 - 8, 'x')}};  // {"k":"…"} is 2048 bytes
  Json over = Json{{"k", std::string(2049 - 8, 'x')}};
  std::vector<Case> cases = {
      {std::string(64, 'n'), nullptr, true, ""},
      {std::string(65, 'n'), nullptr, false, ""},
      {"", nullptr, false, ""},
      {twenty_two, nullptr, false, ""},
      {"With Spaces", Json{{"a", 1}, {"b", Json::array({1, "x", nullptr, true})}}, true, R"({"a":1,"b":[1,"x",null,true]})"},
      {"nested", Json{{"a", Json{{"b", 1}}}}, true, ""},
      {"nested.array", Json{{"a", Json::array({Json::array({1})})}}, true, ""},
      {"object.in.array", Json{{"a", Json::array({Json::object()})}}, true, ""},
      {"top.array", Json::array({1, 2}), true, ""},
      {"top.string", "x", true, ""},
      {"exact", exact, true, util::json::dump_compact(exact)},
      {"over", over, true, ""},
  };
  for (const auto& c : cases) {
    std::size_t before = lines_of(queue()).size();
    analytics::track(usage, c.name, c.props);
    auto lines = lines_of(queue());
    ASSERT_EQ(lines.size(), before + (c.recorded ? 1 : 0)) << c.name;
    if (!c.recorded) continue;
    auto e = analytics::parse_queue_line(lines.back());
    ASSERT_TRUE(e) << lines.back();
    EXPECT_EQ(e->name, c.name);
    if (c.props_text.empty()) {
      EXPECT_TRUE(e->props.is_null()) << c.name;
      EXPECT_EQ(lines.back().find("props"), std::string::npos);
    } else {
      EXPECT_EQ(util::json::dump_compact(e->props), c.props_text) << c.name;
    }
  }
}

TEST_F(Analytics, QueueIsHalvedOncePastOneMebibyte) {
  analytics::apply_consent(usage, true);
  struct Case {
    std::size_t size;
    bool halved;
    const char* ending;
  };
  for (const auto& c : std::vector<Case>{{1'048'577, true, "\n"}, {1'048'576, false, "\n"}, {1'048'577, true, "\r\n"}}) {
    // Five lines whose total is exactly c.size bytes.
    std::string e = c.ending;
    std::size_t filler = c.size - 4 * (2 + e.size()) - e.size();
    std::string text = "L0" + e + "L1" + e + std::string(filler, 'x') + e + "L3" + e + "L4" + e;
    ASSERT_EQ(text.size(), c.size);
    ASSERT_TRUE(util::write_file_atomic(queue(), text).ok());
    analytics::track(usage, "new", nullptr);
    auto lines = lines_of(queue());
    if (c.halved) {
      ASSERT_EQ(lines.size(), 4u);
      EXPECT_EQ(lines[0].size(), filler);
      EXPECT_EQ(lines[1], "L3");
      EXPECT_EQ(lines[2], "L4");
      EXPECT_EQ(read(queue()).find('\r'), std::string::npos);
    } else {
      EXPECT_EQ(lines.size(), 6u);
    }
    EXPECT_EQ(analytics::parse_queue_line(lines.back())->name, "new");
  }
}

TEST_F(Analytics, TheQueueAndItsFolderAreThePlayersAlone) {
  auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 01'000'000u;
  };
  analytics::apply_consent(usage, true);
  ::umask(022);
  struct Case {
    const char* what;
    std::string before;  // the queue an earlier version left, mode 0644 in a folder 0755 (empty: none)
  };
  const std::vector<Case> cases = {
      {"a new queue", ""},
      {"an earlier queue", "{\"name\":\"old\",\"ts\":1}\n"},
      {"an earlier queue past the cap, rewritten halved", std::string(1'048'577, 'x') + "\nL1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(queue());
    ::chmod(testing_data_home::data_dir().c_str(), 0755);
    if (!c.before.empty()) {
      ASSERT_TRUE(util::write_file_atomic(queue(), c.before).ok());
      ASSERT_EQ(mode(queue()), 0644u);
    }
    analytics::track(usage, "new", nullptr);
    EXPECT_EQ(mode(queue()), 0600u);
    EXPECT_EQ(mode(testing_data_home::data_dir()), 0700u);
  }
}

TEST_F(Analytics, QueueWithATornCharacterIsStillHalved) {
  analytics::apply_consent(usage, true);
  // Five lines past 1 MiB, the second of them cut inside a three-byte character.
  std::string filler(1'048'576, 'x');
  std::string text = "L0\nL1\xE2\x82\n" + filler + "\nL3\nL4\n";
  ASSERT_TRUE(util::write_file_atomic(queue(), text).ok());
  analytics::track(usage, "new", nullptr);
  auto lines = lines_of(queue());
  // The bad line is dropped, the second half of the four others kept, the new event appended.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "L3");
  EXPECT_EQ(lines[1], "L4");
  EXPECT_EQ(analytics::parse_queue_line(lines[2])->name, "new");
}

TEST_F(Analytics, InstallIdIsReadTrimmedOrMadeAnew) {
  ASSERT_TRUE(util::write_file_atomic(id_file(), "0123456789abcde").ok());  // 15 bytes
  auto made = analytics::load_or_create_id();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->size(), 36u);
  EXPECT_EQ(read(id_file()), *made);
  std::string id = "01234567-89ab-4cde-8f01-23456789abcd";
  ASSERT_TRUE(util::write_file_atomic(id_file(), id + "\n").ok());
  EXPECT_EQ(analytics::load_or_create_id().value_or(""), id);
}

TEST_F(Analytics, QueueLinesAreReadStrictly) {
  EXPECT_TRUE(analytics::parse_queue_line(R"({"name":"a","ts":5,"other":1})"));
  EXPECT_FALSE(analytics::parse_queue_line(R"({"name":"a","ts":5,"ts":6})"));
  EXPECT_FALSE(analytics::parse_queue_line(R"({"name":"a"})"));
  EXPECT_FALSE(analytics::parse_queue_line(R"({"ts":1})"));
  EXPECT_FALSE(analytics::parse_queue_line("not json"));
  EXPECT_FALSE(analytics::parse_queue_line(""));
  auto lines = analytics::split_lines("a\r\n\nb\nc");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[3], "c");
  EXPECT_EQ(analytics::split_lines("a\n").size(), 1u);
}

TEST_F(Analytics, ContextChangesOnlyWhatIsGiven) {
  analytics::set_context(usage, "en-GB", "Europe/London", "acc-1");
  analytics::set_context(usage, "de-DE", std::nullopt, std::nullopt);
  auto ctx = analytics::context(usage);
  EXPECT_EQ(ctx.loc.value_or(""), "de-DE");
  EXPECT_EQ(ctx.tz.value_or(""), "Europe/London");
  EXPECT_EQ(ctx.account.value_or(""), "acc-1");
  analytics::apply_consent(usage, false);
  analytics::set_account(usage, "acc-2");  // whatever the consent
  EXPECT_EQ(analytics::context(usage).account.value_or(""), "acc-2");
}

TEST(AnalyticsErrorKind, NamesEachKind) {
  using lib::CommandError;
  EXPECT_EQ(analytics::error_kind(CommandError::http("x")), "network");
  EXPECT_EQ(analytics::error_kind(CommandError::io("x")), "disk");
  EXPECT_EQ(analytics::error_kind(CommandError::json("x")), "data");
  EXPECT_EQ(analytics::error_kind(CommandError::checksum("a", "b", "c")), "checksum");
  EXPECT_EQ(analytics::error_kind(CommandError::auth("Sign-in was Cancelled")), "cancelled");
  EXPECT_EQ(analytics::error_kind(CommandError::auth("nope")), "auth");
  EXPECT_EQ(analytics::error_kind(CommandError::xsts(0x8015DC0E)), "xbox_child");
  EXPECT_EQ(analytics::error_kind(CommandError::xsts(1)), "xbox");
  EXPECT_EQ(analytics::error_kind(CommandError::no_profile()), "no_java");
  EXPECT_EQ(analytics::error_kind(CommandError::state("No Java found")), "java");
  EXPECT_EQ(analytics::error_kind(CommandError::state("other")), "state");
}

}  // namespace
