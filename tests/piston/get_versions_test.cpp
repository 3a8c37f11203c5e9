// The version list against the fake publisher: listing, flags, the manifest copy and its age.
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "fake_versions.hpp"
#include "http/client.hpp"
#include "commands/app_state.hpp"
#include "piston/commands.hpp"
#include "piston/manifest_fetch.hpp"
#include "commands/scan_instances.hpp"
#include "piston/version_list.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using namespace fakes::versions;

namespace {

// Replaces the installed check for these tests, so the flag depends on the id alone and no
// instance has to exist on disk.
bool only_26_1_installed(const std::string& id) { return id == "26.1"; }

// Runs the get_versions command against the shared fake server. The app state is new for each
// test, while the data folder and server outlive it and are emptied in SetUp. The manifest copy on
// disk is what links one call to the next, so tests steer the command by changing that file's age,
// its content or the server's replies.
class GetVersions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { isolate_data_folder(); }
  void SetUp() override {
    clear_data_folder();
    server().reset();
    lib::set_instance_record_check(state_, &only_26_1_installed);
  }
  static fakes::Server& server() { return fakes::shared(); }

  Publisher serve_default() {
    return serve_publisher(server(),
                           {{"26.2-snapshot-1", "snapshot"}, {"26.2", "snapshot"}, {"26.1.2"}, {"26.1.1"}, {"26.1-rc1"},
                            {"26.1"}, {"026.0"}, {"26"}, {"25.4"}, {"1.21.5"}, {"26..1"}, {"26.1.1.1"}},
                           "26.1.2");
  }
  lib::Result<lib::Reply> call() {
    lib::CommandContext ctx;
    ctx.state = &state_;
    return run(piston::cmd::get_versions(ctx));
  }
  std::size_t manifest_requests() { return server().count(kMetaHost, kManifestPath); }
  // The copy's age is read from its last write time, so moving that time back stands for waiting.
  // A negative age puts it in the future.
  static void age_copy(std::chrono::seconds age) {
    fs::last_write_time(piston::manifest_copy_path(), fs::file_time_type::clock::now() - age);
  }

  lib::AppState state_{nullptr, http::build_client()};
};

TEST_F(GetVersions, ListsYearNumberedReleasesInManifestOrderWithFlags) {
  serve_default();
  // Two sessions of one version must give a single row with a count of 2, not two rows.
  auto a = state_.running_games.register_session("26.1.1");
  auto b = state_.running_games.register_session("26.1.1");
  auto reply = call();
  ASSERT_TRUE(reply.ok()) << lib::fmt_command_error(reply.error());
  EXPECT_EQ(reply->value, util::json::Json::parse(R"([
    {"id":"26.1.2","is_latest":true,"installed":false,"running":false,"sessions":0,"mods_pinned":true},
    {"id":"26.1.1","is_latest":false,"installed":false,"running":true,"sessions":2,"mods_pinned":true},
    {"id":"26.1","is_latest":false,"installed":true,"running":false,"sessions":0,"mods_pinned":true},
    {"id":"026.0","is_latest":false,"installed":false,"running":false,"sessions":0,"mods_pinned":false}
  ])"));
  // Keys in the row's fixed order.
  EXPECT_EQ(util::json::dump_compact(reply->value[0]),
            R"({"id":"26.1.2","is_latest":true,"installed":false,"running":false,"sessions":0,"mods_pinned":true})");
  state_.running_games.retire("26.1.1", a.session);
  state_.running_games.retire("26.1.1", b.session);
}

TEST_F(GetVersions, LatestThatIsNotListedMarksNoRowAndNoListedEntryGivesEmptyArray) {
  // The latest id is a snapshot here and gets no row, so the flag must stay false on 26.1 and not
  // move to the newest listed release.
  serve_publisher(server(), {{"26.1"}, {"26.2", "snapshot"}}, "26.2");
  auto reply = call();
  ASSERT_TRUE(reply.ok());
  ASSERT_EQ(reply->value.size(), 1u);
  EXPECT_FALSE(reply->value[0]["is_latest"].get<bool>());

  // Without this the copy saved by the first call would still be young and would answer in place
  // of the new manifest.
  clear_data_folder();
  server().reset();
  serve_publisher(server(), {{"1.21.5"}, {"25.4"}}, "25.4");
  auto empty = call();
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->value, util::json::Json::array());
}

TEST_F(GetVersions, YoungCopyAnswersWithoutARequestAlsoWhenItsBytesStayedTheSame) {
  Publisher p = serve_default();
  ASSERT_TRUE(call().ok());
  EXPECT_EQ(manifest_requests(), 1u);
  ASSERT_TRUE(call().ok());
  EXPECT_EQ(manifest_requests(), 1u);  // the second call within five minutes sent nothing

  // An old copy is fetched again; the service sends the same manifest, so the bytes stay and
  // only the fetch time is recorded. The next call needs no request.
  std::string before = *util::read_file(piston::manifest_copy_path());
  // An hour is well past the five minutes for which a copy is used without asking.
  age_copy(std::chrono::hours(1));
  ASSERT_TRUE(call().ok());
  EXPECT_EQ(manifest_requests(), 2u);
  EXPECT_EQ(*util::read_file(piston::manifest_copy_path()), before);
  ASSERT_TRUE(call().ok());
  // The count stays at 2 only if the unchanged copy had its write time renewed; otherwise each
  // later call would fetch again.
  EXPECT_EQ(manifest_requests(), 2u);
}

TEST_F(GetVersions, CopyAgeBoundaries) {
  serve_default();
  ASSERT_TRUE(call().ok());
  // Exactly 300 seconds is still young and 301 is not. A write time one minute ahead of the clock
  // counts as old, so a wrong clock can't keep a copy in use.
  const std::pair<std::chrono::seconds, std::size_t> cases[] = {
      {std::chrono::seconds(300), 0}, {std::chrono::seconds(301), 1}, {std::chrono::seconds(-60), 1}};
  for (const auto& [age, fetches] : cases) {
    age_copy(age);
    // Clears the count for this row but leaves the served manifest in place, which reset would
    // remove.
    server().clear_log();
    ASSERT_TRUE(call().ok());
    EXPECT_EQ(manifest_requests(), fetches) << age.count();
  }
}

TEST_F(GetVersions, OfflineAnswersFromAnOldCopyAndFailsWithoutOne) {
  serve_default();
  auto online = call();
  ASSERT_TRUE(online.ok());
  // A week old, so the service has to be tried first and the copy is used only after that fails.
  age_copy(std::chrono::hours(24 * 7));
  server().reset();  // the service is gone: every request fails
  auto offline = call();
  ASSERT_TRUE(offline.ok()) << lib::fmt_command_error(offline.error());
  EXPECT_EQ(offline->value, online->value);
  // A lower bound, as the test does not fix how many times a failing request is tried.
  EXPECT_GE(manifest_requests(), 1u);

  fs::remove(piston::manifest_copy_path());
  auto none = call();
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().kind, lib::ErrorKind::http);
}

TEST_F(GetVersions, FreshCopyThatDoesNotParseIsFetchedAgain) {
  // The data folder was just emptied and no fetch has run, so the test has to make the cache
  // folder itself.
  fs::create_directories(piston::manifest_copy_path().parent_path());
  ASSERT_TRUE(util::write_file_atomic(piston::manifest_copy_path(), "{not json").ok());
  serve_default();
  ASSERT_TRUE(call().ok());
  // The broken file was written a moment ago and is young by age, so this request can only come
  // from its failure to parse.
  EXPECT_EQ(manifest_requests(), 1u);

  // The same with the service down: the broken copy is read again and the fetch error returned.
  ASSERT_TRUE(util::write_file_atomic(piston::manifest_copy_path(), "{not json").ok());
  server().reset();
  auto r = call();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::http);
}

TEST_F(GetVersions, UnreadableManifestIsADecodingErrorAndLeavesTheCopy) {
  serve_default();
  ASSERT_TRUE(call().ok());
  std::string copy = *util::read_file(piston::manifest_copy_path());
  age_copy(std::chrono::hours(1));
  // The body is well-formed JSON, so the refusal comes from reading it into the manifest record
  // and not from its syntax.
  server().serve(kMetaHost, kManifestPath,
                 fakes::Reply::ok(R"({"latest":{"release":"26.1","snapshot":"s"},"versions":[{"id":"26.1","type":"release","url":"u","sha1":"s","releaseTime":"r","complianceLevel":256}]})"));
  // Calls the fetch directly because get_versions would hide this error behind the old copy.
  auto direct = run(piston::fetch_version_manifest(state_.http_client));
  ASSERT_FALSE(direct.ok());
  EXPECT_EQ(lib::fmt_command_error(direct.error()), "Network error: error decoding response body");
  EXPECT_EQ(*util::read_file(piston::manifest_copy_path()), copy);
  // The version list then falls back to the old copy.
  EXPECT_TRUE(call().ok());
}

TEST_F(GetVersions, CopyIsTheCompactRecordAndAnUnknownKeyChangesNothing) {
  Publisher p = serve_default();
  ASSERT_TRUE(call().ok());
  std::string copy = *util::read_file(piston::manifest_copy_path());
  EXPECT_EQ(copy.find(' '), std::string::npos);
  EXPECT_EQ(copy.find("\"time\""), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It stops where the first entry's URL begins.
  EXPECT_EQ(copy.rfind(R"({"latest":{"release":"26.1.2","snapshot":"26.2-snapshot-1"},"versions":[{"id":"26.2-snapshot-1","type":"snapshot","url":")", 0), 0u);

  // The service adds a key the records do not keep: same copy bytes.
  std::string changed = p.manifest_body;
  // Position 1 is just after the opening brace, so the new key becomes the first member and its
  // trailing comma joins it to the rest.
  changed.insert(1, R"("generated":"2026-04-01",)");
  server().serve(kMetaHost, kManifestPath, fakes::Reply::ok(changed));
  // Makes the copy old enough to be fetched again; a young one would leave the changed manifest
  // unread and the comparison would prove nothing.
  age_copy(std::chrono::hours(1));
  ASSERT_TRUE(call().ok());
  EXPECT_EQ(*util::read_file(piston::manifest_copy_path()), copy);
  // No temporary file is left beside the copy.
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(piston::manifest_copy_path().parent_path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(GetVersions, CacheFolderThatCannotBeMadeStillGivesTheManifest) {
  serve_default();
  fs::path cache = piston::manifest_copy_path().parent_path();
  fs::create_directories(cache.parent_path());
  // A plain file now holds the folder's path, so neither the folder nor a copy inside it can be
  // created.
  ASSERT_TRUE(util::write_file_atomic(cache, "a file where the folder should be").ok());
  auto m = run(piston::fetch_version_manifest(state_.http_client));
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->latest.release, "26.1.2");
  // The fetch returns all twelve entries; reducing them to the listed releases is left to
  // get_versions.
  EXPECT_EQ(m->versions.size(), 12u);
}

}  // namespace

namespace {

TEST_F(GetVersions, RedirectsAwayFromThePublisherAreRefused) {
  Publisher p = serve_default();
  server().serve(kMetaHost, kManifestPath, fakes::Reply::redirect(302, "https://mirror.example/manifest.json"));
  // The other host serves a perfectly good manifest, so the refusal can rest only on where the
  // redirect leads.
  server().serve("mirror.example", "/manifest.json", fakes::Reply::ok(p.manifest_body));
  auto away = run(piston::fetch_version_manifest(state_.http_client));
  ASSERT_FALSE(away.ok());
  EXPECT_EQ(away.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(away.error().message,
            "https://piston-meta.mojang.com/mc/game/version_manifest_v2.json was redirected to "
            "https://mirror.example/manifest.json — refusing the answer.");
  // The refused answer must leave no copy behind, or a later call would list versions from it.
  EXPECT_FALSE(fs::exists(piston::manifest_copy_path()));

  // Within the publisher's host a redirect is followed.
  server().serve(kMetaHost, kManifestPath, fakes::Reply::redirect(302, "https://piston-meta.mojang.com/moved.json"));
  server().serve(kMetaHost, "/moved.json", fakes::Reply::ok(p.manifest_body));
  auto moved = run(piston::fetch_version_manifest(state_.http_client));
  ASSERT_TRUE(moved.ok()) << lib::fmt_command_error(moved.error());
}

}  // namespace
