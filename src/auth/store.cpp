#include "auth/store.hpp"

#include "commands/app_state.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "paths/paths.hpp"
#include "platform/protected_data.hpp"
#include "settings/file.hpp"
#include "util/fs.hpp"

#include <openssl/crypto.h>

namespace auth::store {

namespace {

namespace fs = std::filesystem;

enum class Found { absent, present };

// Only a file that is not there is an empty store; any other trouble is reported.
lib::Result<Found> probe(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return Found::present;
  if (errno == ENOENT || errno == ENOTDIR) return Found::absent;
  return lib::fail(util::io_error_errno(errno));
}

lib::Result<OnDisk> open_bytes(std::string_view bytes) {
  auto plain = protect(bytes, false, true);
  if (!plain.ok()) {
    // Files sealed without the label are still read; the next save adds it.
    auto without = protect(bytes, false, false);
    if (!without.ok()) return lib::fail(std::move(plain).error());
    plain = std::move(without);
  }
  return parse_store(*plain);
}

// A store readable by others (written before stores were private) is made private.
void make_private(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
    ::chmod(path.c_str(), 0600);
}

}  // namespace

// Whether accounts.dat exists and opens with this key.
bool store_opens_with(std::string_view key) {
  auto bytes = util::read_file(store_path());
  if (!bytes.ok()) return false;
  auto plain = platform::open_with_key(key, *bytes, ENTROPY);
  if (!plain.ok()) plain = platform::open_with_key(key, *bytes, std::nullopt);
  if (!plain.ok()) return false;
  OPENSSL_cleanse(plain->data(), plain->size());
  return true;
}

void sweep_temp_copies(bool at_start) {
  util::remove_temp_copies(store_path());
  util::remove_temp_copies(backup_path());
  // A settings save may be under way while an account signs out: only copies left long ago go then.
  fs::path settings = settings::settings_path();
  if (at_start) util::remove_temp_copies(settings);
  else util::remove_temp_copies(settings, std::chrono::seconds(60));
}

fs::path store_path() { return paths::data_dir() / "accounts.dat"; }
fs::path backup_path() { return paths::data_dir() / "accounts.dat.bak"; }

lib::Result<std::string> protect(std::string_view bytes, bool encrypt, bool with_entropy) {
  std::optional<std::string_view> entropy;
  if (with_entropy) entropy = ENTROPY;
  auto out = encrypt ? platform::protect_data(bytes, entropy) : platform::unprotect_data(bytes, entropy);
  if (!out.ok()) {
    // A key refused for who may read it says so: signing in again would not help.
    const std::string& why = out.error().message;
    if (why == platform::KEY_NOT_OURS || why == platform::KEY_EXPOSED || (encrypt && why == platform::KEY_NOT_A_KEY))
      return lib::fail(std::move(out).error());
    return lib::fail(lib::CommandError::state(std::string(encrypt ? ENCRYPT_FAILED : DECRYPT_FAILED)));
  }
  return out;
}

lib::Result<OnDisk> load() {
  fs::path path = store_path();
  OSTREL_TRY(Found found, probe(path));
  if (found == Found::absent) return OnDisk{};
  make_private(path);
  OSTREL_TRY(std::string bytes, util::read_file(path));
  return open_bytes(bytes);
}

lib::Result<OnDisk> load_replacing_unusable() {
  fs::path path = store_path();
  OSTREL_TRY(Found found, probe(path));
  if (found == Found::absent) return OnDisk{};
  OSTREL_TRY(std::string bytes, util::read_file(path));
  auto opened = open_bytes(bytes);
  if (opened.ok()) return opened;
  // The file is there but nothing in it can be used: keep it aside before it is replaced.
  OSTREL_CHECK(util::write_file_atomic(backup_path(), bytes, 0600));
  return OnDisk{};
}

lib::Status save(const OnDisk& store) {
  fs::path path = store_path();
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return lib::fail(util::io_error(ec));
  }
  std::string text = store_json(store);
  auto sealed = protect(text, true, true);
  // A key file that is not a key blocked every sign-in for good: it is set aside for a new key
  // unless a store that its link leads to could still be read with it.
  if (!sealed.ok() && platform::protection_key_is_not_a_key() &&
      platform::set_aside_protection_key([&](std::optional<std::string_view> key) {
        return key && store_opens_with(*key);
      }).ok())
    sealed = protect(text, true, true);
  std::fill(text.begin(), text.end(), '\0');
  if (!sealed.ok()) return lib::fail(std::move(sealed).error());
  return util::write_file_atomic(path, *sealed, 0600);
}

lib::Status remove_file() {
  fs::path path = store_path();
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return {};
  return lib::fail(util::io_error_errno(errno));
}

lib::Task<lib::Result<OnDisk>> load_async() {
  std::string sentence = "Couldn't read your saved accounts — try again.";
  std::string tag = "account store";
  auto loaded = co_await lib::run_blocking_with(std::move(sentence), std::move(tag), [] { return load(); });
  co_return loaded;
}

std::unique_lock<std::mutex> lock_for_update(lib::AppState& state) {
  return std::unique_lock<std::mutex>(state.account_store_lock);
}

}  // namespace auth::store
