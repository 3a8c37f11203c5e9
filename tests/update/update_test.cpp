// Self-update against the fake update server: versions, manifests, minisign signatures made
// with a throw-away key, the check, and the installation with its progress and refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "analytics/analytics.hpp"
#include "block_on.hpp"
#include "child.hpp"
#include "fake_updates.hpp"
#include "fakes.hpp"
#include "http/client.hpp"
#include "support/call.hpp"
#include "test_state.hpp"
#include "update/commands.hpp"
#include "update/minisign.hpp"
#include "update/version.hpp"
#include "support/wait.hpp"
#include "util/digest.hpp"

namespace fs = std::filesystem;
using fakes::Reply;
using namespace update;

namespace {

const std::string kManifestHost = "api.ostrel.dev";
const std::string kFormerHost = "api.brunde.dev";
const std::string kPath = "/updates/latest.json";
const std::string kPackageHost = "downloads.ostrel.dev";
const std::string kPackagePath = "/releases/ostrel-linux-x86_64-0.3.0";
const std::string kPackageUrl = "https://" + kPackageHost + kPackagePath;
const std::string kFile = "ostrel-linux-x86_64-0.3.0";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One key, a scratch folder and a client for the whole program.
struct World {
  fs::path dir = fs::temp_directory_path() / ("ostrel-update-" + std::to_string(::getpid()));
  fakes::updates::SigningKey key;
  fakes::updates::SigningKey other;
  std::shared_ptr<http::Client> client;
  World() {
    fakes::shared();
    fs::remove_all(dir);
    key = fakes::updates::make_key(dir / "key");
    other = fakes::updates::make_key(dir / "other");
    client = http::build_client();
  }
};

World* made = nullptr;
World& world() {
  if (!made) made = new World();
  return *made;
}

// The scratch folder goes with the program (the world itself is kept: clients may still run).
struct Cleanup : ::testing::Environment {
  void TearDown() override {
    if (made) fs::remove_all(made->dir);
  }
};
[[maybe_unused]] auto* cleanup = ::testing::AddGlobalTestEnvironment(new Cleanup);

UpdaterConfig config(const std::string& running = "0.2.0") {
  return {.endpoints = {"https://" + kManifestHost + kPath, "https://" + kFormerHost + kPath},
          .pubkey = world().key.public_text, .current_version = running, .platform = "linux-x86_64"};
}

// A package of `size` bytes and its manifest signed for `signed_version`.
struct Release {
  std::string package;
  nlohmann::json manifest;
};
Release release(std::size_t size, const std::string& version = "0.3.0", const std::string& signed_version = "0.3.0",
                bool legacy = false) {
  Release r;
  r.package = *Reply::pattern(size, 7);
  std::string sig = fakes::updates::sign(world().key, r.package, fakes::updates::release_comment(kFile, signed_version), legacy);
  r.manifest = fakes::updates::manifest(version, "Faster starts.", kPackageUrl, util::base64_encode(sig), "linux-x86_64");
  return r;
}

struct UpdateServer : ::testing::Test {
  fakes::Server& fake = fakes::shared();
  lib::AppState state{std::make_shared<lib::PresenceChannel>(), world().client};
  std::mutex m;
  std::vector<std::string> events;
  fs::path folder;
  void SetUp() override {
    fake.reset();
    state.events.add_listener([this](const std::string& name, const util::json::Json& payload) {
      std::lock_guard lock(m);
      if (name == "update://progress") events.push_back(payload.dump());
    });
    folder = world().dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    std::ofstream(folder / "ostrel", std::ios::binary) << "old launcher";
  }
  void serve(const Release& r, Reply package) {
    fake.serve(kManifestHost, kPath, Reply::json(r.manifest));
    package.body = r.package;
    fake.serve(kPackageHost, kPackagePath, std::move(package));
  }
  lib::CommandResult install(UpdaterConfig c, int* restarts = nullptr) {
    Restart restart = [restarts](const fs::path&) {
      if (restarts) ++*restarts;
      return lib::CommandError::state("restart stand-in");
    };
    return fakes::block_on(install_body(state, std::move(c), folder / "ostrel", restart));
  }
  static std::string message(const lib::CommandResult& r) { return r.ok() ? "resolved" : r.error().message; }
  // The "update.installed" events recorded so far (held: consent is undecided in tests).
  std::vector<std::string> recorded() {
    std::vector<std::string> out;
    for (const auto& e : analytics::buffered_events(state.subsystem<analytics::Analytics>()))
      if (e.name == "update.installed") out.push_back(e.props.dump());
    return out;
  }
};

}  // namespace

TEST(UpdateVersions, PrecedenceAndTheFormsThatDoNotParse) {
  struct Case {
    const char *a, *b;
    int order;
  };
  for (Case c : {Case{"0.2.0", "0.2.0", 0}, Case{"0.2.0", "0.10.0", -1}, Case{"1.0.0", "0.99.99", 1},
                 Case{"1.0.0-beta", "1.0.0", -1}, Case{"1.0.0-alpha.2", "1.0.0-alpha.10", -1},
                 Case{"1.0.0-alpha", "1.0.0-alpha.1", -1}, Case{"1.0.0-1", "1.0.0-alpha", -1},
                 Case{"v0.3.0+build.5", "0.3.0", 0}}) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    auto a = parse_version(c.a), b = parse_version(c.b);
    ASSERT_TRUE(a && b);
    int got = compare_versions(*a, *b);
    EXPECT_EQ((got > 0) - (got < 0), c.order);
  }
  for (const char* bad : {"", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-a..b", "1.2.3-é"})
    EXPECT_FALSE(parse_version(bad)) << bad;
  EXPECT_EQ(platform_key_for("x86_64"), "linux-x86_64");
  EXPECT_EQ(platform_key_for("arm64"), "linux-aarch64");
  EXPECT_EQ(platform_key_for("armv7l"), "linux-armv7");
  EXPECT_TRUE(platform_key().starts_with("linux-"));
}

TEST(UpdateManifest, PlatformEntryOrTopLevelAndItsFaults) {
  auto m = parse_manifest(fakes::updates::manifest("0.3.0", std::nullopt, kPackageUrl, "S", "linux-x86_64").dump(), "linux-x86_64");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->notes, std::nullopt);
  EXPECT_EQ(m->url, kPackageUrl);
  EXPECT_TRUE(parse_manifest(fakes::updates::manifest("0.3.0", "n", kPackageUrl, "S").dump(), "linux-aarch64").ok());
  for (std::string bad : {std::string("[]"), fakes::updates::manifest("0.3", "n", kPackageUrl, "S").dump(),
                          fakes::updates::manifest("0.3.0", "n", kPackageUrl, "S", "windows-x86_64").dump(),
                          fakes::updates::manifest("0.3.0", "n", "http://x/y", "S").dump()})
    EXPECT_FALSE(parse_manifest(bad, "linux-x86_64").ok()) << bad;
}

TEST(Minisign, BothFormsVerifyAndEveryAlterationFails) {
  const std::string message = "the package bytes";
  auto key = parse_public_key(world().key.public_text);
  ASSERT_TRUE(key.ok()) << key.error().message;
  // The key also reads as its key line alone and as Base64 of the file.
  std::string line = world().key.public_text.substr(world().key.public_text.find('\n') + 1);
  EXPECT_TRUE(parse_public_key(line.substr(0, line.find('\n'))).ok());
  EXPECT_TRUE(parse_public_key(util::base64_encode(world().key.public_text)).ok());
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "prehashed");
    std::string text = fakes::updates::sign(world().key, message, "file:x\tversion:1.0.0", legacy);
    auto sig = parse_signature(text);
    ASSERT_TRUE(sig.ok()) << sig.error().message;
    EXPECT_EQ(sig->prehashed, !legacy);
    EXPECT_TRUE(verify(*key, *sig, message).ok());
    EXPECT_FALSE(verify(*key, *sig, message + "!").ok());
    auto forged = *sig;
    forged.trusted_comment = "file:x\tversion:9.9.9";
    EXPECT_EQ(verify(*key, forged, message).error().message, "the signature's trusted comment does not match");
    auto other = parse_public_key(world().other.public_text);
    EXPECT_EQ(verify(*other, *sig, message).error().message, "the package is signed with another key");
  }
  EXPECT_FALSE(parse_signature("untrusted comment: x\nnot base64\n").ok());
}

// A failed check tells the player what happened at the last endpoint, in words and without an address.
TEST_F(UpdateServer, AFailedCheckSaysWhatHappenedWithoutAnAddress) {
  struct Case {
    Reply reply;
    std::string message;
  };
  const std::string lead = "Update check failed: ";
  for (Case c : {Case{Reply::status_only(404), lead + "the update server turned the check down (404 Not Found)."},
                 Case{Reply::status_only(503), lead + "the update server is having trouble (503 Service Unavailable)."},
                 Case{Reply::text(200, "not json"), lead + "the update server sent an answer Ostrel couldn't read."},
                 Case{Reply::dropped(), lead + "the update server couldn't be reached."}}) {
    SCOPED_TRACE(c.message);
    fake.serve(kManifestHost, kPath, Reply::status_only(404));
    fake.serve(kFormerHost, kPath, c.reply);
    auto failed = fakes::block_on(check_body(world().client, config()));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(failed.error().message, c.message);
  }
}

TEST_F(UpdateServer, CheckAnswersTheNewerVersionWithNotesOrNull) {
  Release r = release(10);
  r.manifest.erase("notes");
  fake.serve(kManifestHost, kPath, Reply::status_only(404));  // the first endpoint fails: the second answers
  fake.serve(kFormerHost, kPath, Reply::json(r.manifest));
  auto found = fakes::block_on(check_body(world().client, config()));
  ASSERT_TRUE(found.ok()) << found.error().message;
  EXPECT_EQ(found->value.dump(), R"({"version":"0.3.0","notes":null})");
  auto same = fakes::block_on(check_body(world().client, config("0.3.0")));
  ASSERT_TRUE(same.ok());
  EXPECT_TRUE(same->value.is_null());
  auto newer = fakes::block_on(check_body(world().client, config("0.4.0-beta")));
  EXPECT_TRUE(newer->value.is_null());
  fake.serve(kFormerHost, kPath, Reply::text(200, "not json"));
  auto failed = fakes::block_on(check_body(world().client, config()));
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.error().message.starts_with("Update check failed: ")) << failed.error().message;
  auto no_endpoint = config();
  no_endpoint.endpoints.clear();
  EXPECT_TRUE(fakes::block_on(check_body(world().client, no_endpoint)).error().message.starts_with("Updater unavailable: "));
}

TEST_F(UpdateServer, InstallReportsEachPieceThenReplacesTheExecutableAndRestarts) {
  Release r = release(1000);
  Reply pieces = Reply::ok("");
  pieces.pieces = {400, 400, 200};
  serve(r, pieces);
  int restarts = 0;
  auto result = install(config(), &restarts);
  EXPECT_EQ(message(result), "Update failed: restart stand-in");
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(recorded(), std::vector<std::string>{R"({"from":"0.2.0"})"});
  EXPECT_EQ(events, (std::vector<std::string>{R"({"downloaded":400,"total":1000})", R"({"downloaded":800,"total":1000})",
                                              R"({"downloaded":1000,"total":1000})"}));
  EXPECT_EQ(slurp(folder / "ostrel"), r.package);
  struct stat st {};
  ASSERT_EQ(::stat((folder / "ostrel").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  auto accept = fake.requests(kPackageHost, kPackagePath).at(0).header("Accept");
  EXPECT_EQ(accept, "application/octet-stream");
}

TEST_F(UpdateServer, ChunkedPackageWithoutLengthHasNoTotalAndLegacySignaturesPass) {
  Release r = release(3000, "0.3.0", "0.3.0", true);
  Reply chunked = Reply::ok("");
  chunked.chunked = true;
  chunked.pieces = {1000, 2000};
  serve(r, chunked);
  EXPECT_EQ(message(install(config())), "Update failed: restart stand-in");
  EXPECT_EQ(events, (std::vector<std::string>{R"({"downloaded":1000,"total":null})", R"({"downloaded":3000,"total":null})"}));
}

TEST_F(UpdateServer, RefusalsLeaveTheExecutableAsItWas) {
  Release good = release(100);
  Release old = release(100, "9.0.0", "0.1.0");  // an old signed package served as new
  Release wrong = release(100);
  wrong.package[5] ^= 1;
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::string message;
    bool recorded = true;  // the usage event comes before the download
  };
  std::vector<Case> cases{
      {"404", [&] { fake.serve(kManifestHost, kPath, Reply::json(good.manifest)); fake.serve(kPackageHost, kPackagePath, Reply::status_only(404)); },
       "Update failed: `Download request failed with status: 404 Not Found`"},
      {"wrong bytes", [&] { serve(wrong, Reply::ok("")); }, "Update failed: the package's signature does not match"},
      {"downgrade", [&] { serve(old, Reply::ok("")); }, "Update failed: the signature does not name version 9.0.0"},
      {"equal", [&] { fake.serve(kManifestHost, kPath, Reply::json(release(10, "0.2.0", "0.2.0").manifest)); }, "No update available", false},
      {"too large", [&] {
         Reply big = Reply::ok("");
         big.announced_length = max_package_bytes + 1;
         big.cut_after = 0;
         serve(good, big);
       }, "Update failed: the package is larger than 536870912 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.reset();
    c.setup();
    std::size_t before = recorded().size();
    EXPECT_EQ(message(install(config())), c.message);
    EXPECT_EQ(slurp(folder / "ostrel"), "old launcher");
    EXPECT_EQ(recorded().size(), before + (c.recorded ? 1 : 0));
  }
  // A signature naming another file is refused too.
  fake.reset();
  Release renamed = good;
  std::string sig = fakes::updates::sign(world().key, good.package, fakes::updates::release_comment("other-file", "0.3.0"));
  renamed.manifest["platforms"]["linux-x86_64"]["signature"] = sig;
  serve(renamed, Reply::ok(""));
  EXPECT_EQ(message(install(config())), "Update failed: the signature does not name the package " + kFile);
}

TEST_F(UpdateServer, NothingIsAskedWhileAGameRunsOrWithoutAKey) {
  serve(release(10), Reply::ok(""));
  auto session = state.running_games.register_session("1.21.4");
  EXPECT_EQ(message(install(config())), "Close the game before updating the launcher");
  state.running_games.retire("1.21.4", session.session);
  auto keyless = config();
  keyless.pubkey.clear();
  EXPECT_EQ(message(install(keyless)), "Updater unavailable: this build of Ostrel has no key to verify updates with");
  EXPECT_EQ(fake.requests().size(), 0u);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(recorded().empty());
}

TEST(UpdateRestart, TheReplacedExecutableRunsInPlaceOfTheOldOne) {
  fs::path dir = world().dir / "restart";
  fs::create_directories(dir);
  std::ofstream(dir / "ostrel", std::ios::binary) << "old";
  const std::string script = "#!/bin/sh\necho \"restarted with $1\" > \"$1\"\n";
  std::ofstream(dir / "package", std::ios::binary) << script;
  const fs::path marker = dir / "marker";
  test_procs::Child child({.argv = {OSTREL_TEST_REEXEC, (dir / "ostrel").string(), (dir / "package").string(), marker.string()}});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.wait(support::kEventCeiling), 0);
  EXPECT_EQ(slurp(dir / "ostrel"), script);
  EXPECT_EQ(slurp(marker), "restarted with " + marker.string() + "\n");
}

// Through the command table, with the built-in endpoints and key (empty in every build).
TEST_F(UpdateServer, CommandsUseTheBuiltInEndpointsAndRefuseWithoutAKey) {
  fake.serve(kManifestHost, kPath, Reply::json(release(10).manifest));
  lib::AppState& shared = fakes::test_state();
  shared.http_client = world().client;
  auto call = [&](const std::string& name) { return support::call(shared, name, R"({"unexpected":1})"); };
  lib::Outcome check = call("check_update");
  EXPECT_TRUE(check.resolved);
  EXPECT_EQ(check.body, R"({"version":"0.3.0","notes":"Faster starts."})");
  lib::Outcome install = call("install_update");
  EXPECT_FALSE(install.resolved);
  EXPECT_NE(install.body.find("this build of Ostrel has no key to verify updates with"), std::string::npos) << install.body;
  EXPECT_EQ(fake.count(kPackageHost, kPackagePath), 0u);
}
