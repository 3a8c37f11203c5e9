#include "platform/protected_data.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include "paths/paths.hpp"
#include "util/digest.hpp"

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

// Reads the key file: exactly kKey bytes, or nothing.
std::optional<std::string> read_key(const fs::path& path, int& err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    err = errno;
    return std::nullopt;
  }
  std::string key(kKey + 1, '\0');
  std::size_t got = 0;
  while (got < key.size()) {
    ssize_t n = ::read(fd, key.data() + got, key.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != kKey) {
    err = EINVAL;
    return std::nullopt;
  }
  key.resize(kKey);
  err = 0;
  return key;
}

// The user's key, made when `create` is set and there is none. A key file that exists but is not
// a key is never replaced: sealed data made under it would be lost.
lib::Result<std::string> user_key(bool create) {
  auto path = protection_key_path();
  if (!path) return lib::fail(failure("no data home for the protection key"));
  int err = 0;
  if (auto key = read_key(*path, err)) return *key;
  if (err != ENOENT || !create) return lib::fail(failure("the protection key cannot be read"));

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
  return lib::fail(failure("the protection key cannot be read"));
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
