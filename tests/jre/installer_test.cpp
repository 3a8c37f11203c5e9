// The Java runtime installer against the fake publisher: a cold install, the offline second run,
// unsafe manifest paths, the manifest's digest and HTTPS, and the index's failure messages.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "fake_versions.hpp"
#include "http/client.hpp"
#include "jre/installer.hpp"
#include "paths/data_folders.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;
using namespace fakes::versions;

namespace {

constexpr const char* kComponent = "java-runtime-delta";

// googletest builds a new fixture object for each test, so client_ and progress_ are fresh, but
// the fake server and the data folder are shared by the whole suite. SetUp therefore empties both,
// or cached manifests and logged requests would carry over into the next test's counts.
class RuntimeInstall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { isolate_data_folder(); }
  void SetUp() override {
    clear_data_folder();
    server().reset();
  }
  static fakes::Server& server() { return fakes::shared(); }
  static std::string platform_key() { return std::string(platform::this_machine().runtime_platform); }
  lib::Result<fs::path> install(const std::string& component = kComponent) {
    return run(jre::ensure_java_runtime(component, progress_, client_));
  }
  // Counts requests to the host of the runtime files; the index and the manifest come from
  // kMetaHost and do not count. Zero means that no file was asked for there, even if the manifest
  // was.
  std::size_t data_requests() {
    std::size_t n = 0;
    for (const auto& r : server().requests())
      if (r.host == kDataHost) ++n;
    return n;
  }
  Runtime serve_typical() {
    return serve_runtime(server(), kComponent, platform_key(), typical_runtime_files(platform::this_machine()));
  }

  std::shared_ptr<http::Client> client_ = http::build_client();
  std::shared_ptr<downloader::ProgressSink> progress_ =
      std::make_shared<downloader::ProgressSink>([](downloader::SetupProgress) {});
};

TEST_F(RuntimeInstall, ColdInstallThenOfflineSecondRun) {
  Runtime rt = serve_typical();
  auto program = install();
  ASSERT_TRUE(program.ok()) << lib::fmt_command_error(program.error());
  EXPECT_EQ(*program, jre::javaw_path(kComponent));
  EXPECT_EQ(*program, paths::java_dir() / kComponent / "bin" / "java");

  std::size_t files = 0;
  for (const RuntimeFile& f : rt.files) {
    fs::path where = jre::runtime_dir(kComponent) / f.path;
    if (f.type == "directory") {
      EXPECT_TRUE(fs::is_directory(where)) << f.path;
    }
    // symlink_status does not follow links, so even a link whose target is missing would count as
    // existing here. Link entries are to be skipped and not created.
    if (f.type == "link") {
      EXPECT_FALSE(fs::exists(fs::symlink_status(where))) << f.path;
    }
    if (f.type != "file") continue;
    ++files;
    EXPECT_EQ(*util::read_file(where), f.content) << f.path;
  }
  EXPECT_EQ(server().count(kMetaHost, kRuntimeIndexPath), 1u);
  EXPECT_EQ(data_requests(), files);  // every file fetched once
  EXPECT_EQ(*util::read_file(jre::cached_manifest_path(kComponent)), rt.manifest_body);

  // The program is executable and runs.
  struct stat st {};
  ASSERT_EQ(::stat(program->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0111u);
  std::FILE* out = ::popen(program->c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  ::pclose(out);
  EXPECT_STREQ(line, "runtime\n");

  // With the services gone, the second run uses the cached manifest and sends nothing.
  server().reset();
  auto again = install();
  ASSERT_TRUE(again.ok()) << lib::fmt_command_error(again.error());
  EXPECT_TRUE(server().requests().empty());
}

// The cached manifest is enough to tell what is missing: lengths are compared, contents are not.
// cacerts has the wrong length and is fetched again, release is gone and is fetched, and
// part3.properties keeps its altered text because its length is right; the legal folders are made
// again without a download.
TEST_F(RuntimeInstall, RepairsFromTheCachedManifestWithoutAskingForIt) {
  Runtime rt = serve_typical();
  ASSERT_TRUE(install().ok());
  fs::path root = jre::runtime_dir(kComponent);
  fs::remove_all(root / "legal");
  fs::remove(root / "release");
  ASSERT_TRUE(util::write_file_atomic(root / "lib/security/cacerts", "not the certificates").ok());  // wrong length
  ASSERT_TRUE(util::write_file_atomic(root / "lib/part3.properties", "key3=valueX\n").ok());  // same length
  // clear_log and not reset: the replies must stay in place, as the repair still downloads two
  // files.
  server().clear_log();
  ASSERT_TRUE(install().ok());
  EXPECT_EQ(server().count(kMetaHost, kRuntimeIndexPath), 0u);
  EXPECT_EQ(data_requests(), 2u);
  EXPECT_TRUE(fs::is_directory(root / "legal/java.base"));
  EXPECT_EQ(*util::read_file(root / "lib/security/cacerts"), "certs");
  EXPECT_EQ(*util::read_file(root / "lib/part3.properties"), "key3=valueX\n");  // present files are not read
}

// Typical files stand in the same manifest as the unsafe entry, so zero data requests show that
// the paths are checked before the first download. Windows forms are refused here too, though a
// POSIX file system would take them as plain file names.
TEST_F(RuntimeInstall, UnsafePathsEndTheStepBeforeAnyDownload) {
  const char* unsafe[] = {"C:\\Windows\\evil.exe", "C:evil.exe", "c:/evil", "\\\\server\\share\\x", "\\\\.\\pipe\\x",
                          "\\\\?\\C:\\x", "/etc/evil", "\\evil", "bin/../../../evil", "..", "lib\\..\\..\\evil"};
  for (const char* path : unsafe) {
    for (const char* type : {"file", "directory"}) {
      clear_data_folder();
      server().reset();
      auto files = typical_runtime_files(platform::this_machine(), 0);
      files.push_back({path, type, "payload"});
      serve_runtime(server(), kComponent, platform_key(), files);
      auto r = install();
      ASSERT_FALSE(r.ok()) << path;
      EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
      EXPECT_EQ(r.error().message, std::string("Unsafe JRE path: ") + path);
      EXPECT_EQ(data_requests(), 0u) << path;
    }
  }
  // A path starting with a "." component is fine.
  clear_data_folder();
  server().reset();
  auto files = typical_runtime_files(platform::this_machine(), 0);
  files.push_back({"./lib/dot.txt", "file", "dot"});
  serve_runtime(server(), kComponent, platform_key(), files);
  ASSERT_TRUE(install().ok());
  EXPECT_EQ(*util::read_file(jre::runtime_dir(kComponent) / "lib/dot.txt"), "dot");
}

TEST_F(RuntimeInstall, ManifestMustMatchTheIndexDigestAndComeOverHttps) {
  std::string body = runtime_manifest_body(typical_runtime_files(platform::this_machine(), 0));
  Runtime rt = serve_runtime_manifest(server(), kComponent, platform_key(), body);
  std::string tampered = body;
  // Goes in right after the opening brace, so the body is still valid JSON and the refusal comes
  // from the digest, not from the parser.
  tampered.insert(1, R"("extra":1,)");
  // Cuts scheme and host off the URL to get the path at which the fake server holds the manifest.
  // The serve below replaces that reply, while the index keeps the digest of the untouched body.
  std::string path = rt.manifest_url.substr(std::string("https://").size() + std::string(kMetaHost).size());
  server().serve(kMetaHost, path, fakes::Reply::ok(tampered));
  auto r = install();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::checksum);
  EXPECT_EQ(r.error().item, rt.manifest_url);
  // A body that fails the digest must not reach the cache, since later runs work from the copy
  // without asking the index.
  EXPECT_FALSE(fs::exists(jre::cached_manifest_path(kComponent)));
  EXPECT_EQ(data_requests(), 0u);

  // A manifest offered over plain HTTP is not fetched at all.
  server().reset();
  std::string index = rt.index_body;
  // Replaces the five letters https by http. The loop ends because the changed text no longer
  // matches the search.
  for (std::size_t at; (at = index.find("https://piston-meta")) != std::string::npos;) index.replace(at, 5, "http");
  server().serve(kMetaHost, kRuntimeIndexPath, fakes::Reply::ok(index));
  auto plain = install();
  ASSERT_FALSE(plain.ok());
  EXPECT_EQ(plain.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(plain.error().message,
            "The Java runtime manifest for java-runtime-delta is not served over HTTPS — refusing it.");
  EXPECT_EQ(server().requests().size(), 1u);  // the index only
}

TEST_F(RuntimeInstall, RuntimeFilesMustComeOverHttps) {
  auto files = typical_runtime_files(platform::this_machine(), 0);
  // One plain HTTP address among the files is enough to stop the step before the other files are
  // fetched.
  files.push_back({"lib/plain.txt", "file", "plain", false, "http://piston-data.mojang.com/v1/objects/abc/plain.txt"});
  serve_runtime(server(), kComponent, platform_key(), files);
  auto r = install();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
  EXPECT_EQ(r.error().message, "Java runtime file lib/plain.txt is not served over HTTPS — refusing it.");
  EXPECT_EQ(data_requests(), 0u);
}

TEST_F(RuntimeInstall, IndexAnswersAndTheCachedCopy) {
  const std::string key = platform_key();
  // The first index lacks this platform and the second lacks the component, and both give the same
  // message; an empty list for the component has its own.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"gamecore":{}})", "Java runtime 'java-runtime-delta' not available for " + key},
      {R"({")" + key + R"(":{"jre-legacy":[]}})", "Java runtime 'java-runtime-delta' not available for " + key},
      {R"({")" + key + R"(":{"java-runtime-delta":[]}})", "Java runtime 'java-runtime-delta' has no downloads yet"},
  };
  for (const auto& [index, message] : cases) {
    server().reset();
    server().serve(kMetaHost, kRuntimeIndexPath, fakes::Reply::ok(index));
    auto r = install();
    ASSERT_FALSE(r.ok()) << index;
    EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
    EXPECT_EQ(r.error().message, message);
  }
  // An entry of another platform without "manifest" spoils the whole index.
  server().serve(kMetaHost, kRuntimeIndexPath, fakes::Reply::ok(R"({"mac-os":{"jre-legacy":[{"version":{}}]}})"));
  auto spoiled = install();
  ASSERT_FALSE(spoiled.ok());
  EXPECT_EQ(lib::fmt_command_error(spoiled.error()), "Network error: error decoding response body");

  // With a valid cached copy the install goes on from it (its files still come from the network).
  server().reset();
  Runtime rt = serve_typical();
  ASSERT_TRUE(util::write_file_atomic(jre::cached_manifest_path(kComponent), rt.manifest_body).ok());
  // Takes the place of the good index that serve_typical published, with the empty list that
  // failed above. The files stay served, so the cached manifest is what lets this install succeed.
  server().serve(kMetaHost, kRuntimeIndexPath, fakes::Reply::ok(cases[2].first));
  auto from_copy = install();
  ASSERT_TRUE(from_copy.ok()) << lib::fmt_command_error(from_copy.error());
  EXPECT_GT(data_requests(), 0u);
}

TEST_F(RuntimeInstall, UnreadableManifestKeepsTheEarlierCopy) {
  Runtime good = serve_typical();
  ASSERT_TRUE(install().ok());
  fs::remove(jre::javaw_path(kComponent));  // forces the network path
  server().reset();
  // The failure here is in reading the manifest and not in its digest: raw is missing under
  // downloads.
  serve_runtime_manifest(server(), kComponent, platform_key(), R"({"files":{"bin/java":{"type":"file","downloads":{}}}})");
  // The manifest does not read (kind json); the earlier copy stays and the step goes on from it.
  auto r = install();
  EXPECT_EQ(*util::read_file(jre::cached_manifest_path(kComponent)), good.manifest_body);
  ASSERT_FALSE(r.ok());  // its files are no longer served
  // A kind other than json shows that the unreadable manifest did not end the step; it went on and
  // failed at fetching the removed program.
  EXPECT_NE(r.error().kind, lib::ErrorKind::json);
}

// An installed program does not settle the matter by itself. Without the cached manifest the
// installer has to ask for the index, and with nothing served that ends as an http error.
TEST_F(RuntimeInstall, ProgramPresentButNoCopyAndNoService) {
  serve_typical();
  ASSERT_TRUE(install().ok());
  fs::remove(jre::cached_manifest_path(kComponent));
  server().reset();
  auto r = install();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::http);
}

TEST_F(RuntimeInstall, EmptyManifestNamesTheMissingProgram) {
  // A manifest without files is readable and leaves nothing to download, so the run gets as far as
  // the check that the program exists.
  serve_runtime(server(), kComponent, platform_key(), {});
  auto r = install();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "Java runtime incomplete: " + jre::javaw_path(kComponent).string() + " missing");
}

TEST_F(RuntimeInstall, NamesAndPaths) {
  // The component name becomes a folder name, so one that climbs out is refused before a request
  // is sent.
  auto r = install("../java");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
  EXPECT_TRUE(server().requests().empty());
  EXPECT_EQ(jre::cached_manifest_path("java-runtime-x").filename(), "java-runtime-java-runtime-x.json");
  EXPECT_EQ(jre::javaw_path("c", platform::windows_x64()), paths::java_dir() / "c" / "bin" / "javaw.exe");
  EXPECT_EQ(jre::javaw_path("c", platform::linux_x64()), paths::java_dir() / "c" / "bin" / "java");
}

TEST_F(RuntimeInstall, IndexRedirectedToAnotherHostIsRefused) {
  Runtime rt = serve_typical();
  server().serve(kMetaHost, kRuntimeIndexPath, fakes::Reply::redirect(302, "https://runtimes.example/all.json"));
  // The other host serves a good index, so the refusal is due to the change of host and not to a
  // missing answer.
  server().serve("runtimes.example", "/all.json", fakes::Reply::ok(rt.index_body));
  auto r = install();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, lib::ErrorKind::state);
  EXPECT_NE(r.error().message.find("was redirected to https://runtimes.example/all.json"), std::string::npos);
  EXPECT_EQ(data_requests(), 0u);
}

}  // namespace
