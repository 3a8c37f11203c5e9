#include "auth/store.hpp"

#include "lib/app_state.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "paths/paths.hpp"
#include "platform/protected_data.hpp"
#include "util/fs.hpp"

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

}  // namespace

fs::path store_path() { return paths::data_dir() / "accounts.dat"; }
fs::path backup_path() { return paths::data_dir() / "accounts.dat.bak"; }

lib::Result<std::string> protect(std::string_view bytes, bool encrypt, bool with_entropy) {
  std::optional<std::string_view> entropy;
  if (with_entropy) entropy = ENTROPY;
  auto out = encrypt ? platform::protect_data(bytes, entropy) : platform::unprotect_data(bytes, entropy);
  if (!out.ok())
    return lib::fail(lib::CommandError::state(std::string(encrypt ? ENCRYPT_FAILED : DECRYPT_FAILED)));
  return out;
}

lib::Result<OnDisk> load() {
  fs::path path = store_path();
  OSTREL_TRY(Found found, probe(path));
  if (found == Found::absent) return OnDisk{};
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
  OSTREL_CHECK(util::write_file_atomic(backup_path(), bytes));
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
  std::fill(text.begin(), text.end(), '\0');
  if (!sealed.ok()) return lib::fail(std::move(sealed).error());
  return util::write_file_atomic(path, *sealed);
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
