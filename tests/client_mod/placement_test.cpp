// Placement of the in-game mod into a mods folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "client_mod/placement.hpp"
#include "mod_deps/jar_scanner.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;

namespace {

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ostrel-placement-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    jar_ = std::string("PK\x03\x04 the in-game mod ", 22) + std::string(4000, 'j');
    sha1_ = util::sha1_hex(jar_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const char* name, const std::string& bytes) { ASSERT_TRUE(util::write_file_atomic(dir_ / name, bytes).ok()); }
  std::string get(const char* name) {
    auto r = util::read_file(dir_ / name);
    return r.ok() ? *r : std::string("<missing>");
  }
  // Identity and modification time of a file, to tell "left alone" from "written again".
  std::pair<ino_t, std::int64_t> stamp(const char* name) {
    struct stat st {};
    ::stat((dir_ / name).c_str(), &st);
    return {st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  lib::Status deploy() { return client_mod::deploy_mod_bytes(dir_, jar_, sha1_); }

  fs::path dir_;
  std::string jar_, sha1_;
};

}  // namespace

TEST_F(Placement, FreshFolderGetsJarAndMarker) {
  ASSERT_TRUE(deploy().ok());
  EXPECT_EQ(get("ostrel-mod.jar"), jar_);
  EXPECT_EQ(get(".ostrel-mod.sha1"), sha1_);
  EXPECT_FALSE(fs::exists(dir_ / "ostrel-mod.jar.new"));
}

// A matching jar is left as it is: neither the jar nor its marker is written again.
TEST_F(Placement, MatchingJarIsUntouched) {
  std::string upper = sha1_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& marker : {sha1_, upper, "  " + sha1_ + "\r\n"}) {
    put("ostrel-mod.jar", jar_);
    put(".ostrel-mod.sha1", marker);
    auto jar_before = stamp("ostrel-mod.jar");
    auto marker_before = stamp(".ostrel-mod.sha1");
    ASSERT_TRUE(deploy().ok());
    EXPECT_EQ(stamp("ostrel-mod.jar"), jar_before) << marker;
    EXPECT_EQ(stamp(".ostrel-mod.sha1"), marker_before) << marker;
    EXPECT_EQ(get(".ostrel-mod.sha1"), marker);
  }
}

TEST_F(Placement, SameBytesWithoutMarkerOnlyGetsMarker) {
  for (const std::string& marker : {std::string("<none>"), std::string("stale digest"), std::string("\xFF\xFE")}) {
    put("ostrel-mod.jar", jar_);
    if (marker == "<none>") fs::remove(dir_ / ".ostrel-mod.sha1");
    else put(".ostrel-mod.sha1", marker);
    auto jar_before = stamp("ostrel-mod.jar");
    ASSERT_TRUE(deploy().ok());
    EXPECT_EQ(stamp("ostrel-mod.jar"), jar_before) << marker;
    EXPECT_EQ(get(".ostrel-mod.sha1"), sha1_);
  }
}

// A different jar (same size and stale marker, or another size) is replaced by a rename.
TEST_F(Placement, DifferentJarIsReplacedAtomically) {
  std::string same_size(jar_.size(), 'x');
  for (const std::string& old : {same_size, std::string("short old jar")}) {
    put("ostrel-mod.jar", old);
    put(".ostrel-mod.sha1", util::sha1_hex(old));
    auto before = stamp("ostrel-mod.jar");
    ASSERT_TRUE(deploy().ok());
    EXPECT_EQ(get("ostrel-mod.jar"), jar_);
    EXPECT_EQ(get(".ostrel-mod.sha1"), sha1_);
    EXPECT_NE(stamp("ostrel-mod.jar").first, before.first) << "written in place instead of renamed over";
    EXPECT_FALSE(fs::exists(dir_ / "ostrel-mod.jar.new"));
  }
  // A marker that claims the right digest does not save a jar of the wrong size.
  put("ostrel-mod.jar", "tiny");
  put(".ostrel-mod.sha1", sha1_);
  ASSERT_TRUE(deploy().ok());
  EXPECT_EQ(get("ostrel-mod.jar"), jar_);
}

TEST_F(Placement, FormerProductFilesAreRemoved) {
  put("brunde-mod.jar", "old");
  put("brunde-mod.jar.new", "old");
  put(".brunde-mod.sha1", "old");
  put("player-mod.jar", "mine");
  ASSERT_TRUE(deploy().ok());
  // Also when the jar is already in place.
  put("brunde-mod.jar", "old again");
  ASSERT_TRUE(deploy().ok());
  EXPECT_FALSE(fs::exists(dir_ / "brunde-mod.jar"));
  EXPECT_FALSE(fs::exists(dir_ / "brunde-mod.jar.new"));
  EXPECT_FALSE(fs::exists(dir_ / ".brunde-mod.sha1"));
  EXPECT_EQ(get("player-mod.jar"), "mine");
}

TEST_F(Placement, Failures) {
  auto missing = client_mod::deploy_mod_bytes(dir_ / "no-such-folder", jar_, sha1_);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, lib::ErrorKind::io);
  // The rename fails while something of the target name exists (here a folder): success, the
  // temporary file is cleaned up and the next placement tries again.
  fs::create_directories(dir_ / "ostrel-mod.jar" / "busy");
  EXPECT_TRUE(deploy().ok());
  EXPECT_FALSE(fs::exists(dir_ / "ostrel-mod.jar.new"));
  EXPECT_TRUE(fs::is_directory(dir_ / "ostrel-mod.jar"));
}

TEST(EmbeddedMod, IsALoadableModJarOrSaysItIsMissing) {
  std::string_view jar = client_mod::embedded_mod_jar();
  EXPECT_EQ(client_mod::embedded_mod_sha1(), util::sha1_hex(jar));
  auto dir = fs::temp_directory_path() / ("ostrel-embedded-mod-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto st = client_mod::deploy_client_mod(dir);
  if (jar.empty()) {
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().kind, lib::ErrorKind::state);
    EXPECT_NE(st.error().message.find("no in-game mod"), std::string::npos);
  } else {
    ASSERT_TRUE(st.ok()) << st.error().message;
    auto record = mod_deps::scan_mod_jar(dir / client_mod::kJarName);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, "ostrel");
  }
  fs::remove_all(dir);
}
