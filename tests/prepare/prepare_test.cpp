// A drop prepared end to end against the fakes: the phases, the record, the class path order,
// the instant path, the freshness boundary, the offline fallback and one pipeline for two calls.
#include <gtest/gtest.h>

#include <asio/this_coro.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "drop_ids.hpp"
#include "drop_fixture.hpp"
#include "test_state.hpp"
#include "fake_versions.hpp"
#include "http/client.hpp"
#include "prepare/prepare.hpp"
#include "prepare/steps.hpp"
#include "jre/installer.hpp"
#include "fixtures/mods/mod_jars.hpp"
#include "modrinth/folder_scan.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using fakes::versions::run;
using instance::InstanceMeta;

namespace {

// Keeps phase names in the order they are reported, so a test can tell a full run from an instant
// one. The lock lets the pipeline report from a different thread than the one that reads; progress
// is dropped because no test here looks at it.
class RecordingSink final : public instance::SetupSink {
 public:
  void progress(instance::SetupProgress) override {}
  void phase(std::string_view name) override {
    std::lock_guard lock(m_);
    phases_.emplace_back(name);
  }
  std::vector<std::string> phases() {
    std::lock_guard lock(m_);
    return phases_;
  }

 private:
  std::mutex m_;
  std::vector<std::string> phases_;
};

// The order is part of the check, since tests compare whole vectors. A call answered from the
// record reports only the last of these, "ready".
const std::vector<std::string> kAllPhases = {"resolve", "java", "client", "libraries", "assets", "fabric", "mods", "ready"};

// Each test begins cold: an empty data folder and a shared fake server reset and filled again with
// one drop. The request log is cleared last, so what a test finds there comes from its own calls.
// drop_ holds the catalogue that most calls are given by pointer, so it has to outlive them; run()
// finishes the task before it returns.
class Prepare : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fakes::versions::isolate_data_folder(); }
  void SetUp() override {
    fakes::versions::clear_data_folder();
    server().reset();
    drop_ = drop_fixture::serve_drop(server());
    server().clear_log();
  }
  static fakes::Server& server() { return fakes::shared(); }
  lib::Result<InstanceMeta> ready(std::shared_ptr<RecordingSink> sink) {
    return run(instance::ensure_instance_ready(fakes::test_state(), sink, client_, fakes::drop(drop_fixture::kDrop), settings_, &drop_.catalogue));
  }
  // Moves the saved setup time back so that the record looks that old, leaving its other fields as
  // they were. The asserts leave only this helper, so the calling test goes on after a failure
  // here.
  void age_record(std::uint64_t seconds) {
    auto meta = instance::load_instance_meta(drop_fixture::kDrop);
    ASSERT_TRUE(meta);
    meta->last_setup_unix = instance::now_unix_seconds() - seconds;
    ASSERT_TRUE(instance::save_instance_meta(*meta).ok());
  }
  std::shared_ptr<http::Client> client_ = http::build_client();
  settings::Settings settings_;
  drop_fixture::ServedDrop drop_;
};

}  // namespace

TEST_F(Prepare, ColdThenInstant) {
  auto sink = std::make_shared<RecordingSink>();
  auto meta = ready(sink);
  ASSERT_TRUE(meta.ok()) << lib::fmt_command_error(meta.error());
  EXPECT_EQ(sink->phases(), kAllPhases);

  // The record on disk is the one returned, and loads.
  auto loaded = instance::load_instance_meta(drop_fixture::kDrop);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, *meta);
  EXPECT_EQ(meta->fabric_loader, drop_fixture::kLoader);
  EXPECT_EQ(meta->assets_complete_sha1.has_value(), true);
  ASSERT_EQ(meta->installed_mods.size(), 2u);
  EXPECT_EQ(meta->log_config, (paths::versions_dir() / "26.1" / "client-1.21.2.xml").string());

  // Class path: game libraries in description order (duplicates kept, refused ones left out),
  // then the loader's, then the client jar.
  ASSERT_GT(meta->classpath.size(), drop_.game_libraries.size() + 1);
  // The assert above leaves room for at least two entries after the game libraries, so both this
  // loop and the size() - 2 below stay in range.
  for (std::size_t i = 0; i < drop_.game_libraries.size(); ++i)
    EXPECT_EQ(meta->classpath[i], (paths::libraries_dir() / drop_.game_libraries[i]).string());
  EXPECT_NE(meta->classpath[meta->classpath.size() - 2].find("net/fabricmc/fabric-loader"), std::string::npos);
  EXPECT_EQ(meta->classpath.back(), (paths::versions_dir() / "26.1" / "26.1.jar").string());
  for (const std::string& entry : meta->classpath) EXPECT_TRUE(fs::is_regular_file(entry)) << entry;
  EXPECT_FALSE(fs::exists(paths::libraries_dir() / "com/example/mac-only"));
  EXPECT_TRUE(fs::is_regular_file(jre::javaw_path("java-runtime-delta")));
  EXPECT_TRUE(fs::is_regular_file(paths::instances_dir() / "26.1" / "mods" / "testmod-1.0.jar"))
      << "the mod";
  EXPECT_TRUE(fs::is_regular_file(paths::instances_dir() / "26.1" / "mods" / "fabric-api-1.0.jar"));
  EXPECT_TRUE(fs::is_regular_file(paths::instances_dir() / "26.1" / "config" / "ostrel" / "cosmetics.json"));

  // Every request went to a host the launcher knows.
  const std::set<std::string> known = {"piston-meta.mojang.com", "piston-data.mojang.com",
                                       "resources.download.minecraft.net", "libraries.minecraft.net",
                                       "meta.fabricmc.net", "maven.fabricmc.net", "cdn.modrinth.com"};
  for (const auto& r : server().requests()) EXPECT_TRUE(known.contains(r.host)) << r.host << r.target;

  // The second call answers from the record without a single request.
  server().clear_log();
  auto again_sink = std::make_shared<RecordingSink>();
  auto again = ready(again_sink);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *meta);
  EXPECT_EQ(again_sink->phases(), std::vector<std::string>{"ready"});
  EXPECT_TRUE(server().requests().empty());
}

TEST_F(Prepare, FreshnessBoundaryAndMissingFiles) {
  ASSERT_TRUE(ready(std::make_shared<RecordingSink>()).ok());
  auto meta = instance::load_instance_meta(drop_fixture::kDrop);
  ASSERT_TRUE(meta);
  // Signed, so that the case before the setup time gives -100 in the failure text instead of
  // wrapping round.
  const std::int64_t t = static_cast<std::int64_t>(meta->last_setup_unix);
  struct Case {
    std::int64_t now;
    bool ready;
  };
  // A record is good for seven days, 7 * 86400 = 604800 seconds, with the last second included:
  // 604800 is ready and 604801 is not. A clock set back by 100 seconds still counts as fresh.
  for (const Case& c : {Case{t + 604800, true}, Case{t + 604801, false}, Case{t - 100, true}})
    EXPECT_EQ(instance::check_deps_state("26.1", settings_, c.now, &drop_.catalogue).has_value(), c.ready) << c.now - t;

  // Files the launch needs beyond the class path: each missing one sends Play down the pipeline.
  for (const fs::path& p : {jre::javaw_path("java-runtime-delta"), paths::cache_dir() / "26.1.json",
                            paths::versions_dir() / "26.1" / "client-1.21.2.xml"}) {
    fs::path kept = p;
    // Appends to the file name; /= would add a path component instead. The file is put back after
    // each case, so only one is missing at a time.
    kept += ".kept";
    fs::rename(p, kept);
    EXPECT_FALSE(instance::check_deps_state("26.1", settings_, t, &drop_.catalogue)) << p;
    fs::rename(kept, p);
  }
  EXPECT_TRUE(instance::check_deps_state("26.1", settings_, t, &drop_.catalogue));

  // A stale record with everything present: the full run fetches no game file again.
  age_record(604801);
  server().clear_log();
  auto sink = std::make_shared<RecordingSink>();
  ASSERT_TRUE(ready(sink).ok());
  EXPECT_EQ(sink->phases(), kAllPhases);
  // Requests for metadata are still allowed here; the hosts refused are those that serve assets,
  // libraries, the client jar and mods.
  for (const auto& r : server().requests()) {
    EXPECT_NE(r.host, "resources.download.minecraft.net") << r.target;
    EXPECT_NE(r.host, "libraries.minecraft.net") << r.target;
    EXPECT_NE(r.host, "piston-data.mojang.com") << r.target;
    EXPECT_NE(r.host, "cdn.modrinth.com") << r.target;
  }
  std::printf("full run with everything present: %zu requests\n", server().requests().size());
}

TEST_F(Prepare, AMissingSpotCheckedAssetFetchesTheAssetsAgain) {
  ASSERT_TRUE(ready(std::make_shared<RecordingSink>()).ok());
  // Every object goes, so whichever the spot check looks at is missing.
  std::vector<fs::path> objects;
  // The paths are gathered before anything is removed, so the folder isn't changed under the
  // iterator and the list can be checked again at the end.
  for (const auto& e : fs::recursive_directory_iterator(paths::assets_dir() / "objects"))
    if (e.is_regular_file()) objects.push_back(e.path());
  ASSERT_FALSE(objects.empty());
  for (const fs::path& p : objects) fs::remove(p);
  // One second past the limit, so the call can't be answered from the record and goes through the
  // assets phase.
  age_record(604801);
  server().clear_log();
  ASSERT_TRUE(ready(std::make_shared<RecordingSink>()).ok());
  std::size_t fetched = 0;
  for (const auto& r : server().requests()) fetched += r.host == fakes::versions::kAssetHost;
  EXPECT_GT(fetched, 0u);
  // One missing sample must bring back the whole set, not just the object that was sampled.
  for (const fs::path& p : objects) EXPECT_TRUE(fs::is_regular_file(p)) << p;
}

// A first good run supplies the real address and text of the version description. Each case then
// spoils one served document and expects the pipeline to stop with the matching error, without a
// request to the foreign host.
TEST_F(Prepare, RefusesAVersionDescriptionAndLibrariesItCannotTrust) {
  // Where the manifest says the version description is.
  ASSERT_TRUE(ready(std::make_shared<RecordingSink>()).ok());
  std::string version_path;
  // Taken from the request log, so the test doesn't have to know how the manifest builds the
  // address.
  for (const auto& r : server().requests())
    if (r.host == fakes::versions::kMetaHost && r.path().ends_with("/26.1.json")) version_path = r.path();
  ASSERT_FALSE(version_path.empty());
  auto cached = util::read_file(paths::cache_dir() / "26.1.json");
  ASSERT_TRUE(cached.ok());
  const std::string description = *cached;

  const std::string profile_path = std::string("/v2/versions/loader/26.1/") + drop_fixture::kLoader + "/profile/json";
  // Adds one library to the end of an otherwise good profile, so that library alone can cause the
  // refusal.
  auto profile_with = [](nlohmann::json library) {
    nlohmann::json p = nlohmann::json::parse(fakes::versions::fabric_profile("26.1", drop_fixture::kLoader));
    p["libraries"].push_back(std::move(library));
    return p.dump();
  };
  const std::string evil_jar = "https://repo.example/org/example/evil/1.0/evil-1.0.jar";
  struct Case {
    const char* what;
    std::string description;  // served for the version description
    std::string profile;      // served for the loader's profile
    lib::ErrorKind kind;
    // Left empty where only the kind of error is checked.
    std::string message;
  };
  const std::string fabric_profile = fakes::versions::fabric_profile("26.1", drop_fixture::kLoader);
  // The first case adds one space: still valid JSON, but the SHA-1 changes. The other two keep the
  // description intact, so the checksum passes and the loader library is what fails. A repository
  // is named without its trailing slash in the message, an artifact by its full address.
  const std::vector<Case> cases = {
      {"a description whose SHA-1 is not the manifest's", description + " ", fabric_profile, lib::ErrorKind::checksum, ""},
      {"a loader library on another maven", description,
       profile_with({{"name", "org.example:evil:1.0"}, {"url", "https://repo.example/"}}), lib::ErrorKind::state,
       "Fabric library from untrusted maven host: https://repo.example"},
      {"a loader library with an address on another host", description,
       profile_with({{"name", "org.example:evil:1.0"},
                     {"downloads", {{"artifact", {{"path", "org/example/evil/1.0/evil-1.0.jar"},
                                                  {"sha1", std::string(40, 'a')}, {"size", 10}, {"url", evil_jar}}}}}}),
       lib::ErrorKind::state, "Fabric library from untrusted maven host: " + evil_jar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files from the first run or the case before could otherwise be used in place of the altered
    // replies.
    fakes::versions::clear_data_folder();
    server().serve(fakes::versions::kMetaHost, version_path, fakes::Reply::ok(c.description, "application/json"));
    server().serve(fakes::versions::kFabricMetaHost, profile_path, fakes::Reply::ok(c.profile, "application/json"));
    server().clear_log();
    // Runs the pipeline directly instead of through ready(), so the error checked is the one the
    // pipeline returns.
    auto r = run(instance::prepare_instance(fakes::test_state(), std::make_shared<instance::SilentSink>(), client_,
                                            fakes::drop(drop_fixture::kDrop), settings_, &drop_.catalogue));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, c.kind) << r.error().message;
    if (!c.message.empty()) EXPECT_EQ(r.error().message, c.message);
    // The refusal has to come before the download; an error after fetching the jar would not be
    // enough.
    for (const auto& q : server().requests()) EXPECT_NE(q.host, "repo.example") << q.target;
  }
}

TEST_F(Prepare, OfflineFallsBackToTheRecordOnly) {
  ASSERT_TRUE(ready(std::make_shared<RecordingSink>()).ok());
  // Eight days is past the seven-day limit, so the record can't answer by itself and the pipeline
  // has to run and fail first.
  age_record(8 * 86400);
  server().reset();  // every service now answers 404
  auto offline = ready(std::make_shared<RecordingSink>());
  ASSERT_TRUE(offline.ok()) << lib::fmt_command_error(offline.error());
  EXPECT_EQ(offline->drop_id, "26.1");

  // The failed run changed the mods folder since the record: no fallback.
  util::write_file_atomic(paths::instances_dir() / "26.1" / "mods" / "other.jar", "x");
  auto changed = ready(std::make_shared<RecordingSink>());
  ASSERT_FALSE(changed.ok());
  // Without a usable record the caller gets the pipeline's own error, here from the 404 replies.
  EXPECT_EQ(changed.error().kind, lib::ErrorKind::http);

  // With the record gone there is nothing to fall back to, whatever the mods folder holds.
  fs::remove(instance::meta_path("26.1"));
  auto none = ready(std::make_shared<RecordingSink>());
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().kind, lib::ErrorKind::http);
}

// Both calls are started before either is joined, so they overlap. One does the work and the other
// must end up answering from the record it leaves, which shows as a single manifest request and a
// lone "ready".
TEST_F(Prepare, TwoCallsAtOnceRunThePipelineOnce) {
  auto a = std::make_shared<RecordingSink>(), b = std::make_shared<RecordingSink>();
  std::optional<lib::Result<InstanceMeta>> ra, rb;
  // The lambda's captures live in the temporary closure, not in the coroutine. That holds here
  // because run() finishes the task within this same expression; storing the task for later would
  // leave the references dangling.
  run([&]() -> lib::Task<bool> {
    const asio::any_io_executor ex = co_await asio::this_coro::executor;
    auto first = instance::Spawned<lib::Result<InstanceMeta>>::start(
        ex, instance::ensure_instance_ready(fakes::test_state(), a, client_, fakes::drop("26.1"), settings_, &drop_.catalogue), "first");
    auto second = instance::Spawned<lib::Result<InstanceMeta>>::start(
        ex, instance::ensure_instance_ready(fakes::test_state(), b, client_, fakes::drop("26.1"), settings_, &drop_.catalogue), "second");
    ra.emplace(co_await first.join("x", "first"));
    rb.emplace(co_await second.join("x", "second"));
    co_return true;
  }());
  ASSERT_TRUE(ra->ok() && rb->ok());
  EXPECT_EQ(server().count("piston-meta.mojang.com", "/mc/game/version_manifest_v2.json"), 1u);
  // A multiset, because either call may be the one that runs the pipeline.
  std::multiset<std::vector<std::string>> phases = {a->phases(), b->phases()};
  EXPECT_EQ(phases, (std::multiset<std::vector<std::string>>{kAllPhases, {"ready"}}));
}

TEST_F(Prepare, RefusesAnUnknownDrop) {
  auto r = run(instance::prepare_instance(fakes::test_state(), std::make_shared<instance::SilentSink>(), client_, fakes::drop("9.9"), settings_));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "Unknown Minecraft version: 9.9");
}

TEST(PipelineSteps, PathsRepositoriesAndSidecars) {
  const fs::path base = "/data/libraries";
  struct Join {
    const char* rel;
    bool ok;
  };
  // Backslashes count as separators and drive letters are refused on every platform. A ".." is
  // refused wherever it stands, even in "a/../b.jar", which would stay inside the base.
  for (const Join& c : {Join{"a/b.jar", true}, Join{"./a/b.jar", true}, Join{"a\\b.jar", true}, Join{"../a.jar", false},
                        Join{"a/../b.jar", false}, Join{"/a.jar", false}, Join{"\\a.jar", false}, Join{"C:a.jar", false},
                        Join{"C:\\a.jar", false}})
    EXPECT_EQ(instance::safe_join(base, c.rel).has_value(), c.ok) << c.rel;
  // The leading "./" is dropped and the backslash becomes a folder boundary, so both spellings of
  // a path lead to one file.
  EXPECT_EQ(*instance::safe_join(base, "./a\\b.jar"), base / "a" / "b.jar");

  struct Repo {
    const char* repo;
    bool ok;
  };
  // Case and trailing slashes don't matter, but the scheme must be https, the host must match in
  // full and no path may follow. A plain prefix test would let "maven.fabricmc.net.evil" through.
  for (const Repo& c : {Repo{"https://maven.fabricmc.net", true}, Repo{"https://maven.fabricmc.net///", true},
                        Repo{"HTTPS://MAVEN.FABRICMC.NET/", true}, Repo{"http://maven.fabricmc.net", false},
                        Repo{"https://maven.fabricmc.net.evil", false}, Repo{"https://maven.fabricmc.net/x", false}})
    EXPECT_EQ(instance::is_trusted_fabric_repo(c.repo), c.ok) << c.repo;
  EXPECT_TRUE(instance::is_trusted_fabric_url("https://maven.fabricmc.net/net/fabricmc/a.jar"));
  EXPECT_FALSE(instance::is_trusted_fabric_url("https://maven.fabricmc.net.evil/a.jar"));
  EXPECT_FALSE(instance::is_trusted_fabric_url("https://repo.example/net/fabricmc/a.jar"));

  const std::string digest(40, 'a');
  struct Sidecar {
    std::string body;
    bool ok;
  };
  // The digest is the first word of the body: exactly 40 hex digits, the length of a SHA-1. Space
  // before it and a file name after it are accepted; 39 or 41 digits, a "g" or an empty body give
  // no value.
  for (const Sidecar& c : {Sidecar{digest, true}, Sidecar{digest + "  a.jar\n", true}, Sidecar{"\n" + digest, true},
                           Sidecar{std::string(39, 'a'), false}, Sidecar{std::string(41, 'a'), false},
                           Sidecar{std::string(39, 'a') + "g", false}, Sidecar{"", false}})
    EXPECT_EQ(instance::sidecar_digest(c.body).has_value(), c.ok) << c.body;

  // Digests compare without regard to case but over their full length, and a missing marker
  // matches nothing, so it can't pass for a finished step.
  EXPECT_TRUE(instance::marker_matches(std::string("ABCdef"), "abcDEF"));
  EXPECT_FALSE(instance::marker_matches(std::nullopt, "abc"));
  EXPECT_FALSE(instance::marker_matches(std::string("abc"), "abcd"));
}

// Opening a FIFO for reading blocks until a writer turns up, and none does here, so a scan that
// opened every name ending in .jar would hang the test.
TEST(ModsFolderScan, AFifoNamedLikeAJarIsNotWaitedOn) {
  const fs::path dir = fs::temp_directory_path() / ("ostrel-fifo-scan-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "p.jar").c_str(), 0600), 0);
  modrinth::ScanResult scan = modrinth::check_mods_folder(dir);  // returns instead of blocking
  // The entry that was passed over has to show in the result, so a caller can tell this from a
  // full scan.
  EXPECT_FALSE(scan.complete);
  fs::remove_all(dir);
}

// One added jar depends on a mod that isn't installed and the other is no archive at all. Neither
// may fail the run, and the record saved afterwards must match the folder as it stands, or every
// later Play would go through the full pipeline again.
TEST_F(Prepare, AnUnreadableJarStillLetsTheNextPlayTakeTheInstantPath) {
  ASSERT_TRUE(ready(std::make_shared<RecordingSink>()).ok());
  const fs::path mods = paths::instances_dir() / "26.1" / "mods";
  util::json::Json depends;
  depends["depends"]["ghostlib"] = "*";
  ASSERT_TRUE(util::write_file_atomic(mods / "needs.jar", fixtures::mod_jar(fixtures::fabric_mod_json("needs", "1.0", "Needs", depends))).ok());
  ASSERT_TRUE(util::write_file_atomic(mods / "broken.jar", "not a zip").ok());
  age_record(604801);
  testing::internal::CaptureStderr();
  auto sink = std::make_shared<RecordingSink>();
  auto r = ready(sink);
  // Ends the capture before the asserts, so that their own output isn't swallowed with it.
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.ok()) << lib::fmt_command_error(r.error());
  EXPECT_EQ(sink->phases(), kAllPhases);
  // The broken jar is skipped but not silently: the log has to name the file.
  EXPECT_NE(err.find("couldn't read broken.jar"), std::string::npos) << err;
  auto again = std::make_shared<RecordingSink>();
  ASSERT_TRUE(ready(again).ok());
  EXPECT_EQ(again->phases(), std::vector<std::string>{"ready"});
}
