/*
 * Points the process at a private, per-process home before main runs, then gives tests helpers to
 * seed, read and wipe what lies there. The static initialiser sets the variables, the helpers work
 * on the resulting folders, and gtest's teardown deletes the tree after the last test.
 */
#include "test_home.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "paths/paths.hpp"

namespace fs = std::filesystem;

namespace test_home {

namespace {

struct HomeEnv : ::testing::Environment {
  fs::path dir;
  HomeEnv() {
    // Set at once: the data folder is fixed for the process at its first use.
    dir = fs::temp_directory_path() / ("ostrel-auth-" + std::to_string(::getpid()));
    // A process id can recur, so a killed run may have left a folder of this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }
};
// gtest takes ownership and deletes the object, so nothing here frees it.
HomeEnv* env = static_cast<HomeEnv*>(::testing::AddGlobalTestEnvironment(new HomeEnv));

}  // namespace

const fs::path& home() { return env->dir; }

void clear_data() {
  std::error_code ec;
  fs::remove_all(paths::data_dir(), ec);
}

// A missing file reads as an empty string, the same as an empty one.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

auth::Account account(const std::string& id, const std::string& name, std::uint64_t expires_at) {
  return auth::Account{"refresh-of-" + name, "access-of-" + name, expires_at, {id, name}};
}

void save(const auth::store::OnDisk& s) {
  auto r = auth::store::save(s);
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(r.ok()) << r.error().message;
}

auth::store::OnDisk load() {
  auto r = auth::store::load();
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
  return r.ok() ? *r : auth::store::OnDisk{};
}

}  // namespace test_home
