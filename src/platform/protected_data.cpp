#include "platform/protected_data.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "paths/paths.hpp"
#include "util/digest.hpp"
#include "core/user_error.hpp"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "OSPD";
constexpr unsigned char kVersion = 1;
constexpr std::size_t kHeader = 6;  // magic, version, reserved
constexpr std::size_t kNonce = 12;
constexpr std::size_t kTag = 16;
constexpr std::size_t kKey = 32;

lib::CommandError failure(std::string_view what) { return lib::CommandError::state(std::string(what)); }

std::string header_bytes() {
  std::string h(kMagic);
  h.push_back(static_cast<char>(kVersion));
  h.push_back('\0');
  return h;
}

struct CipherCtx {
  EVP_CIPHER_CTX* p = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(p); }
};

// Why a key file was not used; errno values stand for "could not be opened".
constexpr int kNotAKey = -1;   // a link, not a regular file, or not exactly kKey bytes
constexpr int kForeign = -2;   // owned by another user
constexpr int kExposed = -3;   // readable or writable by others, and not safely made private

// Whether the key's folder is ours alone to change: then making the key private again is safe,
// since nobody else could have swapped it.
bool folder_is_private_to_us(const fs::path& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 022) == 0;
}

// Reads the key file: exactly kKey bytes of a regular file of ours that only we can read, or
// nothing. A key of ours that others could read is made private again when its folder is ours
// alone (and the fact logged); otherwise it is refused.
std::optional<std::string> read_key(const fs::path& path, int& err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    err = errno == ELOOP ? kNotAKey : errno;
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = kNotAKey;
    return std::nullopt;
  }
  if (st.st_uid != ::geteuid()) {
    err = kForeign;
    return std::nullopt;
  }
  if (st.st_mode & 077) {
    if (!folder_is_private_to_us(path.parent_path()) || ::fchmod(fd, 0600) != 0) {
      err = kExposed;
      return std::nullopt;
    }
    util::log_line(std::string(KEY_MADE_PRIVATE));
  }
  std::string key(kKey + 1, '\0');
  std::size_t got = 0;
  while (got < key.size()) {
    ssize_t n = ::read(fd, key.data() + got, key.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != kKey) {
    OPENSSL_cleanse(key.data(), key.size());
    err = kNotAKey;
    return std::nullopt;
  }
  key.resize(kKey);
  err = 0;
  return key;
}

// The failure for a key that could not be used, with the sentence the player sees when there is one.
lib::CommandError key_failure(int err) {
  if (err == kForeign) return failure(KEY_NOT_OURS);
  if (err == kExposed) return failure(KEY_EXPOSED);
  if (err == kNotAKey) return failure(KEY_NOT_A_KEY);
  return failure("the protection key cannot be read");
}

// The user's key, made when `create` is set and there is none. A key file that exists but is not
// a key is never replaced: sealed data made under it would be lost.
lib::Result<std::string> user_key(bool create) {
  auto path = protection_key_path();
  if (!path) return lib::fail(failure("no data home for the protection key"));
  int err = 0;
  if (auto key = read_key(*path, err)) return *key;
  if (err != ENOENT || !create) return lib::fail(key_failure(err));

  // No lock: link() below lets exactly one maker win, in this process as across processes, and
  // every other maker reads the winner's key.

  fs::path dir = path->parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return lib::fail(failure("the protection key folder cannot be made"));
  ::chmod(dir.c_str(), 0700);

  std::string key = util::random_bytes(kKey);
  fs::path tmp = dir / (".protected-data." + util::to_hex(util::random_bytes(6)) + ".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return lib::fail(failure("the protection key cannot be written"));
  bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  // link() never replaces: when another process made its key first, that key is the one.
  int linked = ok ? ::link(tmp.c_str(), path->c_str()) : -1;
  int link_err = errno;
  ::unlink(tmp.c_str());
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) return lib::fail(failure("the protection key cannot be written"));
  if (linked != 0 && link_err != EEXIST) return lib::fail(failure("the protection key cannot be written"));
  if (auto stored = read_key(*path, err)) return *stored;
  return lib::fail(key_failure(err));
}

}  // namespace

std::optional<std::filesystem::path> protection_key_path() {
  auto home = paths::roaming_folder();
  if (!home) return std::nullopt;
  return *home / "ostrel-keys" / "protected-data.key";
}

lib::Result<std::string> seal_with_key(std::string_view key, std::string_view plain,
                                       std::optional<std::string_view> entropy) {
  if (key.size() != kKey) return lib::fail(failure("the protection key is not usable"));
  if (plain.size() > static_cast<std::size_t>(INT32_MAX) - 64) return lib::fail(failure("the data is too large"));
  std::string header = header_bytes();
  std::string nonce = util::random_bytes(kNonce);
  std::string out = header + nonce;
  out.resize(kHeader + kNonce + plain.size() + kTag);
  auto* ct = reinterpret_cast<unsigned char*>(out.data() + kHeader + kNonce);

  CipherCtx ctx;
  int len = 0;
  bool ok = ctx.p && EVP_EncryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.p, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
            EVP_EncryptUpdate(ctx.p, nullptr, &len, reinterpret_cast<const unsigned char*>(header.data()),
                              static_cast<int>(header.size())) == 1;
  if (ok && entropy && !entropy->empty())
    ok = EVP_EncryptUpdate(ctx.p, nullptr, &len, reinterpret_cast<const unsigned char*>(entropy->data()),
                           static_cast<int>(entropy->size())) == 1;
  if (ok && !plain.empty())
    ok = EVP_EncryptUpdate(ctx.p, ct, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                           static_cast<int>(plain.size())) == 1;
  ok = ok && EVP_EncryptFinal_ex(ctx.p, ct + plain.size(), &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_GET_TAG, kTag, ct + plain.size()) == 1;
  if (!ok) return lib::fail(failure("sealing failed"));
  return out;
}

lib::Result<std::string> open_with_key(std::string_view key, std::string_view blob,
                                       std::optional<std::string_view> entropy) {
  if (key.size() != kKey) return lib::fail(failure("the protection key is not usable"));
  if (blob.size() < kHeader + kNonce + kTag || blob.substr(0, kHeader) != header_bytes())
    return lib::fail(failure("not sealed data"));
  std::string_view nonce = blob.substr(kHeader, kNonce);
  std::string_view ct = blob.substr(kHeader + kNonce, blob.size() - kHeader - kNonce - kTag);
  std::string tag(blob.substr(blob.size() - kTag));
  std::string out(ct.size(), '\0');

  CipherCtx ctx;
  int len = 0;
  bool ok = ctx.p && EVP_DecryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.p, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               reinterpret_cast<const unsigned char*>(nonce.data())) == 1 &&
            EVP_DecryptUpdate(ctx.p, nullptr, &len, reinterpret_cast<const unsigned char*>(blob.data()),
                              static_cast<int>(kHeader)) == 1;
  if (ok && entropy && !entropy->empty())
    ok = EVP_DecryptUpdate(ctx.p, nullptr, &len, reinterpret_cast<const unsigned char*>(entropy->data()),
                           static_cast<int>(entropy->size())) == 1;
  if (ok && !ct.empty())
    ok = EVP_DecryptUpdate(ctx.p, reinterpret_cast<unsigned char*>(out.data()), &len,
                           reinterpret_cast<const unsigned char*>(ct.data()), static_cast<int>(ct.size())) == 1;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
       EVP_DecryptFinal_ex(ctx.p, reinterpret_cast<unsigned char*>(out.data()) + ct.size(), &len) == 1;
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    return lib::fail(failure("the sealed data does not open with this key"));
  }
  return out;
}

bool protection_key_is_not_a_key() {
  auto path = protection_key_path();
  if (!path) return false;
  int err = 0;
  auto key = read_key(*path, err);
  if (key) OPENSSL_cleanse(key->data(), key->size());
  return !key && err == kNotAKey;
}

lib::Status set_aside_protection_key(const std::function<bool(std::optional<std::string_view>)>& needed) {
  auto path = protection_key_path();
  if (!path || !protection_key_is_not_a_key()) return lib::fail(failure("the protection key is not set aside"));
  // What the file leads to when read as it is (links followed), for the caller's question.
  std::optional<std::string> followed;
  if (int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(kKey)) {
      std::string bytes(kKey, '\0');
      if (::read(fd, bytes.data(), kKey) == static_cast<ssize_t>(kKey)) followed = std::move(bytes);
    }
    ::close(fd);
  }
  bool in_use = needed(followed ? std::optional<std::string_view>(*followed) : std::nullopt);
  if (followed) OPENSSL_cleanse(followed->data(), followed->size());
  if (in_use) return lib::fail(failure(KEY_NOT_A_KEY));
  fs::path aside = *path;
  aside += ".not-a-key-" + util::to_hex(util::random_bytes(4));
  if (::rename(path->c_str(), aside.c_str()) != 0) return lib::fail(failure("the protection key cannot be set aside"));
  util::log_line(fmt::format("ostrel: the protection key was not a key; it was set aside as {}", aside.string()));
  return {};
}

lib::Result<std::string> protect_data(std::string_view plain, std::optional<std::string_view> entropy) {
  OSTREL_TRY(std::string key, user_key(true));
  auto sealed = seal_with_key(key, plain, entropy);
  OPENSSL_cleanse(key.data(), key.size());
  return sealed;
}

lib::Result<std::string> unprotect_data(std::string_view blob, std::optional<std::string_view> entropy) {
  OSTREL_TRY(std::string key, user_key(false));
  auto opened = open_with_key(key, blob, entropy);
  OPENSSL_cleanse(key.data(), key.size());
  return opened;
}

}  // namespace platform
