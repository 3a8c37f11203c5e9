// Data protection for the current user: secrets at rest are sealed so that only this user on
// this machine can open them again.
//
// Sealing is AES-256-GCM under a random 32-byte key that belongs to the user. The key lives in
// its own file, mode 0600, in a folder of mode 0700 under the user's data home
// ($XDG_DATA_HOME/ostrel-keys/protected-data.key), made on first use. It sits beside the data
// folder, not in it, so a copy of the data folder (a backup, a support archive) does not carry
// the key that opens its sealed files. The key is never logged.
//
// A sealed blob is: the magic "OSPD", a format version byte (1), a reserved byte (0), a 12-byte
// random nonce, the ciphertext and the 16-byte tag. The six header bytes and the optional
// entropy are bound in as associated data, so a blob opens only with the same entropy it was
// sealed with (or, when sealed without, only without).
//
// All of it blocks on file access; callers on the runtime use the blocking pool.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace platform {

// Where the user's key is kept; nothing when the user has no data home.
std::optional<std::filesystem::path> protection_key_path();

// The key is used only when it is a regular file of this user that nobody else can read. A key
// of ours readable by others is made private again (0600) when its folder is ours alone, and
// KEY_MADE_PRIVATE logged; otherwise the sealing and opening fail with one of these sentences.
inline constexpr std::string_view KEY_NOT_OURS =
    "Your saved sign-in is locked with a key file that belongs to another user of this computer, so Ostrel "
    "won't use it. Remove ostrel-keys/protected-data.key from your data folder and sign in again.";
inline constexpr std::string_view KEY_EXPOSED =
    "Your saved sign-in is locked with a key file that other users of this computer can read, so Ostrel won't "
    "use it. Make ostrel-keys/protected-data.key readable only by you (chmod 600), or remove it and sign in again.";
inline constexpr std::string_view KEY_NOT_A_KEY =
    "Your saved sign-in's key file (ostrel-keys/protected-data.key) is not a key Ostrel made. Remove it and "
    "sign in again.";
inline constexpr std::string_view KEY_MADE_PRIVATE =
    "ostrel: the protection key could be read by other users of this computer; it is readable only by you "
    "again. Sign out and in again to replace the tokens it protects.";

// True when the key file exists but is no key: a link, not a regular file, or of the wrong length.
bool protection_key_is_not_a_key();
// Renames such a key file aside ("protected-data.key.not-a-key-…") so a new key can be made, unless
// `needed` says something still depends on it; `needed` is given the 32 bytes the file leads to
// when read with links followed, or nothing. Fails when the key is not set aside.
lib::Status set_aside_protection_key(const std::function<bool(std::optional<std::string_view>)>& needed);

// Seals `plain` under the user's key, creating the key when there is none yet. The error is a
// state error with a short description of what failed (never the key or the data).
lib::Result<std::string> protect_data(std::string_view plain, std::optional<std::string_view> entropy);
// Opens a blob made by protect_data with the same entropy. Fails for a blob made under another
// key, with other entropy, damaged or cut short, and for bytes that are not a blob at all.
// Never creates a key.
lib::Result<std::string> unprotect_data(std::string_view blob, std::optional<std::string_view> entropy);

// The same two under a key the caller holds (32 bytes); the user-key forms use these.
lib::Result<std::string> seal_with_key(std::string_view key, std::string_view plain,
                                       std::optional<std::string_view> entropy);
lib::Result<std::string> open_with_key(std::string_view key, std::string_view blob,
                                       std::optional<std::string_view> entropy);

}  // namespace platform
