// The account store's files as another user of the machine would find them: private modes,
// the protection key's owner and mode, key files that are no key, and temp copies left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "auth/store.hpp"
#include "platform/protected_data.hpp"
#include "settings/file.hpp"
#include "support/accounts.hpp"
#include "support/home.hpp"
#include "util/fs.hpp"

namespace {

namespace fs = std::filesystem;
using auth::store::OnDisk;

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

class SecretFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    support::clear_data();
    old_umask_ = ::umask(022);
    key_ = *platform::protection_key_path();
    ASSERT_TRUE(platform::protect_data("x", std::nullopt).ok());  // the key exists, as made
    good_key_ = support::read(key_);
  }
  void TearDown() override {
    // Every case leaves a good private key behind for the next.
    std::error_code ec;
    fs::permissions(key_.parent_path(), fs::perms::owner_all, ec);
    fs::remove(key_, ec);
    support::write(key_, good_key_);
    ::chmod(key_.c_str(), 0600);
    ::chown(key_.c_str(), ::geteuid(), ::getegid());
    for (const auto& e : fs::directory_iterator(key_.parent_path()))
      if (e.path().filename().string().find(".not-a-key-") != std::string::npos) fs::remove(e.path());
    ::umask(old_umask_);
  }
  fs::path key_;
  std::string good_key_;
  mode_t old_umask_ = 022;
};

TEST_F(SecretFiles, TheStoreAndItsBackupArePrivate) {
  support::save(OnDisk{{support::account("A", "Alex")}, "A"});
  EXPECT_EQ(mode_of(auth::store::store_path()), 0600u);

  // A store written readable by others is made private when it is read.
  ::chmod(auth::store::store_path().c_str(), 0644);
  EXPECT_EQ(support::load().accounts.size(), 1u);
  EXPECT_EQ(mode_of(auth::store::store_path()), 0600u);

  // The copy kept of an unusable store before a sign-in replaces it.
  support::write(auth::store::store_path(), *platform::seal_with_key(std::string(32, 'k'), "{}", std::nullopt));
  ASSERT_TRUE(auth::store::load_replacing_unusable().ok());
  EXPECT_EQ(mode_of(auth::store::backup_path()), 0600u);

  // The temp copy a save makes has the file's own mode from its first instant.
  fs::path probe = auth::store::store_path().parent_path() / "probe.bin";
  ASSERT_TRUE(util::write_file_atomic(probe, "secret", 0600).ok());
  EXPECT_EQ(mode_of(probe), 0600u);
}

TEST_F(SecretFiles, AKeyOthersCanReadIsRepairedOrRefusedWithASentence) {
  struct Case {
    const char* what;
    unsigned key_mode;
    unsigned folder_mode;
    bool other_owner;
    std::string_view refusal;  // empty: repaired and used
  } cases[] = {
      {"0644 key in a private folder", 0644, 0700, false, ""},
      {"0604 key in a private folder", 0604, 0700, false, ""},
      {"0644 key in a folder others may change", 0644, 0777, false, platform::KEY_EXPOSED},
      {"a key of another user", 0600, 0700, true, platform::KEY_NOT_OURS},
  };
  for (const auto& c : cases) {
    if (c.other_owner && ::geteuid() != 0) {
      std::printf("skipped: %s (needs root to give the key away)\n", c.what);
      continue;
    }
    ::chmod(key_.c_str(), c.key_mode);
    ::chmod(key_.parent_path().c_str(), c.folder_mode);
    if (c.other_owner) ASSERT_EQ(::chown(key_.c_str(), 65534, 65534), 0);
    lib::Status saved = auth::store::save(OnDisk{{support::account("A", "Alex")}, "A"});
    if (c.refusal.empty()) {
      EXPECT_TRUE(saved.ok()) << c.what;
      EXPECT_EQ(mode_of(key_), 0600u) << c.what;
      EXPECT_EQ(support::read(key_), good_key_) << c.what;
    } else {
      ASSERT_FALSE(saved.ok()) << c.what;
      EXPECT_EQ(saved.error().message, c.refusal) << c.what;
      auto loaded = auth::store::load();
      EXPECT_TRUE(!loaded.ok() || loaded->accounts.empty()) << c.what;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(SecretFiles, AKeyFileThatIsNoKeyIsSetAsideWhenNoStoreNeedsIt) {
  fs::path other_key = key_.parent_path() / "elsewhere.key";
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool store_sealed_with_good_key;
    bool set_aside;
  } cases[] = {
      {"a key of the wrong length, no store", [&] { support::write(key_, "short"); }, false, true},
      {"an empty key file, no store", [&] { support::write(key_, ""); }, false, true},
      {"a folder where the key should be", [&] { fs::remove(key_); fs::create_directory(key_); }, false, true},
      {"a link to nothing", [&] { fs::remove(key_); fs::create_symlink(key_.parent_path() / "gone", key_); }, false,
       true},
      {"a link to the key that opens the store", [&] {
         support::write(other_key, good_key_);
         fs::remove(key_);
         fs::create_symlink(other_key, key_);
       }, true, false},
  };
  for (const auto& c : cases) {
    support::clear_data();
    if (c.store_sealed_with_good_key) support::save(OnDisk{{support::account("B", "Bea")}, "B"});
    c.plant();
    lib::Status saved = auth::store::save(OnDisk{{support::account("A", "Alex")}, "A"});
    bool aside = false;
    for (const auto& e : fs::directory_iterator(key_.parent_path()))
      aside = aside || e.path().filename().string().find(".not-a-key-") != std::string::npos;
    EXPECT_EQ(aside, c.set_aside) << c.what;
    if (c.set_aside) {
      // A new key, and a store that opens with it.
      ASSERT_TRUE(saved.ok()) << c.what;
      EXPECT_EQ(support::load().accounts.front().profile.id, "A") << c.what;
      EXPECT_EQ(mode_of(key_), 0600u);
    } else {
      ASSERT_FALSE(saved.ok()) << c.what;
      EXPECT_EQ(saved.error().message, platform::KEY_NOT_A_KEY) << c.what;
    }
    std::error_code ec;
    fs::remove_all(key_, ec);
    fs::remove(other_key, ec);
    TearDown();
    SetUp();
  }
}

TEST_F(SecretFiles, TempCopiesOfAKilledSaveAreSwept) {
  fs::path data = auth::store::store_path().parent_path();
  fs::create_directories(data);
  const fs::path accounts_tmp = data / ".accounts.dat.0a1b2c3d4e5f.tmp";
  const fs::path backup_tmp = data / ".accounts.dat.bak.0a1b2c3d4e5f.tmp";
  const fs::path settings_tmp = data / ".settings.json.0a1b2c3d4e5f.tmp";
  const fs::path settings_old_tmp = data / ".settings.json.ffffffffffff.tmp";
  const fs::path unrelated[] = {data / ".accounts.dat.tmp.keep", data / "accounts.dat.0a1b.tmp",
                                data / ".analytics.jsonl.0a1b2c3d4e5f.tmp"};
  auto plant = [&] {
    for (const auto& p : {accounts_tmp, backup_tmp, settings_tmp, settings_old_tmp}) support::write(p, "sealed");
    for (const auto& p : unrelated) support::write(p, "keep");
    fs::last_write_time(settings_old_tmp, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  };
  // At start: every temp copy of the two files goes.
  plant();
  auth::store::sweep_temp_copies(true);
  for (const auto& p : {accounts_tmp, backup_tmp, settings_tmp, settings_old_tmp}) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : unrelated) EXPECT_TRUE(fs::exists(p)) << p;
  // On sign-out: the store's copies go, and settings copies only when left long ago.
  plant();
  auth::store::sweep_temp_copies(false);
  EXPECT_FALSE(fs::exists(accounts_tmp));
  EXPECT_FALSE(fs::exists(backup_tmp));
  EXPECT_TRUE(fs::exists(settings_tmp));
  EXPECT_FALSE(fs::exists(settings_old_tmp));
  for (const auto& p : unrelated) EXPECT_TRUE(fs::exists(p)) << p;
}

}  // namespace
