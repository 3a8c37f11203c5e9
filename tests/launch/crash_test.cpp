// Crash reports: what redaction removes, the store of the 30 newest files, and the upload that
// happens only with the player's consent.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "block_on.hpp"
#include "crash/crash.hpp"
#include "fakes.hpp"
#include "paths/paths.hpp"
#include "settings/file.hpp"
#include "support/wait.hpp"
#include "test_state.hpp"
#include "versions/fake_versions.hpp"

namespace fs = std::filesystem;

namespace {

TEST(CrashRedaction, EveryLineIsScrubbed) {
  const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U";
  const struct {
    std::string in, out;
  } cases[] = {
      {"Setting user: Player1", "Setting user: <redacted>"},
      {"Setting user:   ", "Setting user:   "},
      {"Connecting to x, Setting user: Player1", "Connecting to x, Setting user: <redacted>"},
      {"accessToken abc.def Setting user: ", "accessToken <redacted>"},
      {"C:\\Users\\Gamer\\AppData\\Roaming", "C:\\Users\\<user>\\AppData\\Roaming"},
      {"C:\\USERS\\Gamer", "C:\\USERS\\<user>"},
      {"/home/gamer/.minecraft", "/home/<user>/.minecraft"},
      {"ends in \\users\\", "ends in \\users\\"},
      {"gamercat gamer_x my-gamer Gamer's (GAMER)", "gamercat gamer_x my-gamer <user>'s (<user>)"},
      {"peer 192.168.1.20:25565", "peer <ip>:25565"},
      {"not 1.2.3.256", "not 1.2.3.256"},
      {"at 12:30:45", "at 12:30:45"},
      {"v6 fe80::1 and 2001:db8:0:1", "v6 <ip> and <ip>"},
      // Token shapes beside the game's own markers.
      {"url?accessToken=abcDEF123&x=1", "url?accessToken=<redacted>&x=1"},
      {"{\"accessToken\": \"abc\\\"def\", \"name\": \"n\"}", "{\"accessToken\": \"<redacted>\", \"name\": \"n\"}"},
      {"{\"refresh_token\":\"r-123\"}", "{\"refresh_token\":\"<redacted>\"}"},
      {"Authorization: Bearer abc.def-ghi", "Authorization: Bearer <redacted>"},
      {"token " + jwt + " end", "token <redacted> end"},
      {"store link says store-link-token-0123456789", "store link says <redacted>"},
      // The store link's token where the game's environment and the link's requests carry it.
      {"OSTREL_LAUNCHER_TOKEN=0f1e2d3c4b5a6978 PATH=/usr/bin", "OSTREL_LAUNCHER_TOKEN=<redacted> PATH=/usr/bin"},
      {"x-ostrel-launcher: 0f1e2d3c4b5a6978\r", "x-ostrel-launcher: <redacted>\r"},
      {"header X-Ostrel-Launcher:0f1e2d3c,next", "header X-Ostrel-Launcher:<redacted>,next"},
      {"x-ostrel-launcher: ", "x-ostrel-launcher: "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(crash::redact_log({c.in}, std::string("gamer"), {"store-link-token-0123456789"}), c.out) << c.in;
  EXPECT_EQ(crash::redact_log({"Gamer here"}, std::string("ab"), {}), "Gamer here") << "too short a name is no name";
  EXPECT_EQ(crash::redact_log({}, std::nullopt), "");
}

TEST(CrashRedaction, TheTailIsCappedAtACharacterBoundary) {
  std::string text = "\xC3\xA9" + std::string(11'999, 'a');  // 12,001 bytes, a two-byte character first
  EXPECT_EQ(crash::redact_log({text}, std::nullopt), "[\xE2\x80\xA6]\n" + std::string(11'999, 'a'));
  EXPECT_EQ(crash::redact_log({std::string(12'000, 'a')}, std::nullopt), std::string(12'000, 'a'));
}

class CrashStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fakes::versions::isolate_data_folder(); }
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ostrel-crashes-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path folder_;
};

TEST_F(CrashStore, KeepsThe30NewestReportFilesAndNeverReplacesOne) {
  auto first = crash::store_report(folder_, 1000, "26.1", "a");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->filename(), "crash-1000-26.1.json");
  auto same_ms = crash::store_report(folder_, 1000, "26.1", "b");
  ASSERT_TRUE(same_ms);
  EXPECT_EQ(same_ms->filename(), "crash-1000-26.1-2.json");
  std::ifstream in(*first);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");

  // A folder and other names never count; the oldest files go.
  fs::create_directories(folder_ / "crash-0000-dir.json");
  std::ofstream(folder_ / "Crash-0-x.json") << "x";
  std::ofstream(folder_ / "crash-0-x.txt") << "x";
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(crash::store_report(folder_, 2000 + i, "26.1", "r"));
  auto all = names();
  std::size_t reports = 0;
  for (const auto& n : all) reports += n.starts_with("crash-") && n.ends_with(".json") && n != "crash-0000-dir.json";
  EXPECT_EQ(reports, 30u);
  for (const char* kept : {"crash-0000-dir.json", "Crash-0-x.json", "crash-0-x.txt", "crash-2039-26.1.json"})
    EXPECT_NE(std::find(all.begin(), all.end(), kept), all.end()) << kept;
  EXPECT_EQ(std::find(all.begin(), all.end(), "crash-1000-26.1.json"), all.end());
}

TEST_F(CrashStore, ReportsAndTheirFolderAreThePlayersAlone) {
  auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 01'000'000u;
  };
  // A fresh folder, and one left open by an earlier version with a report readable by all.
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier folder" : "a fresh folder");
    fs::remove_all(folder_);
    const fs::path old_report = folder_ / "crash-500-26.1.json";
    if (earlier) {
      fs::create_directories(folder_);
      ::chmod(folder_.c_str(), 0755);
      std::ofstream(old_report) << "old";
      ::chmod(old_report.c_str(), 0644);
    }
    ::umask(022);
    auto written = crash::store_report(folder_, 1000, "26.1", "report");
    ASSERT_TRUE(written);
    EXPECT_EQ(mode(folder_), 0700u);
    EXPECT_EQ(mode(*written), 0600u);
    if (earlier) EXPECT_EQ(mode(old_report), 0600u);
  }
}

TEST_F(CrashStore, TheReportGoesToTheServiceOnlyWithConsent) {
  auto& fake = fakes::shared();
  fake.reset();
  fake.serve("api.ostrel.dev", "/v1/crash", fakes::Reply::status_only(204));
  for (bool consent : {false, true}) {
    settings::Settings s;
    s.crash_reporting = consent;
    ASSERT_TRUE(settings::save(s).ok());
    auto path = fakes::block_on(crash::write_crash_report(fakes::test_state(), "26.1", 1,
                                                          {"Setting user: Alex", "boom with secret-0123456789"},
                                                          {"secret-0123456789"}));
    ASSERT_TRUE(path);
    EXPECT_TRUE(fs::exists(*path));
    if (consent)
      support::wait_until([&] { return !fake.requests("api.ostrel.dev", "/v1/crash").empty(); });
    auto posts = fake.requests("api.ostrel.dev", "/v1/crash");
    ASSERT_EQ(posts.size(), consent ? 1u : 0u) << "consent " << consent;
    if (consent) {
      auto body = nlohmann::json::parse(posts[0].body);
      EXPECT_EQ(body["report"]["app"], "brunde-launcher");
      EXPECT_EQ(body["report"]["log_tail"], "Setting user: <redacted>\nboom with <redacted>");
      EXPECT_EQ(posts[0].method, "POST");
    }
  }
}

}  // namespace
