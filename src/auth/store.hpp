// The account store: accounts.dat in the data folder, compact JSON sealed for the current user
// (platform/protected_data.hpp) with a fixed entropy label. No cache: every operation reads the
// whole file and every change writes it whole, atomically (temp file and rename).
//
// Every writer holds lock_for_update() from its load to its save or deletion, so that two changes
// made at once (a sign-in, a refresh, a switch, a sign-out) are applied one after the other and
// neither is lost:
//
//   auto lock = auth::store::lock_for_update(state);
//   auto loaded = auth::store::load();
//   ...change it...
//   auth::store::save(*loaded);
//
// Everything here but load_async blocks on file access: run it on the blocking pool.
#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auth/account.hpp"
#include "core/result.hpp"
#include "core/task.hpp"

namespace lib {
struct AppState;
}

namespace auth::store {

struct OnDisk {
  std::vector<Account> accounts;       // in the order they were first added
  std::optional<std::string> active;   // profile id of the active account

  bool operator==(const OnDisk&) const = default;
};

// The 18-byte entropy label bound into the sealed file.
inline constexpr std::string_view ENTROPY = "mobrun.keyring.r2q";

inline constexpr std::string_view DECRYPT_FAILED = "Decrypting the account store failed — sign in again";
inline constexpr std::string_view ENCRYPT_FAILED = "Encrypting the account store failed";

// <data>/accounts.dat, and the copy kept of a store that could not be opened before it is replaced.
std::filesystem::path store_path();
std::filesystem::path backup_path();

// The store as the file holds it. Only a file that does not exist (or whose metadata cannot be
// read) is an empty store; a file that cannot be read is the io kind, one that cannot be opened
// the state kind with DECRYPT_FAILED, one whose content is not a store the json kind.
lib::Result<OnDisk> load();
// Writes the whole store (mode 0600, its temp copy too), creating the data folder when needed.
lib::Status save(const OnDisk& store);
// Seals (encrypt) or opens bytes; with_entropy binds the label in.
lib::Result<std::string> protect(std::string_view bytes, bool encrypt, bool with_entropy);
// load() as a job on the blocking pool.
lib::Task<lib::Result<OnDisk>> load_async();

// For a fresh sign-in only: like load(), but a file that exists and cannot be opened or read as a
// store is first copied to backup_path() and then counts as empty, so the sign-in can replace it
// without losing it. A file that cannot be read at all still fails.
lib::Result<OnDisk> load_replacing_unusable();

// Whether accounts.dat exists and opens with this protection key.
bool store_opens_with(std::string_view key);

// Removes the temp copies of accounts.dat (and its backup) and of settings.json that a save
// killed midway left behind: they would keep refresh tokens after a sign-out. At start every
// such copy goes; later (a sign-out, under lock_for_update) only settings copies a minute old.
void sweep_temp_copies(bool at_start);

// Deletes accounts.dat; a file that is already gone is no error.
lib::Status remove_file();

// The AppState's lock that every writer holds from its load to its save.
std::unique_lock<std::mutex> lock_for_update(lib::AppState& state);

// The file format, apart from the file.
// Reads the opened bytes and repairs the active id (adopts the single-account form).
lib::Result<OnDisk> parse_store(std::string_view json);
// Compact JSON: {"accounts":[...],"active":id or null}.
std::string store_json(const OnDisk& store);

}  // namespace auth::store
