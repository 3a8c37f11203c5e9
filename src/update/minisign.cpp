#include "update/minisign.hpp"

#include <cstring>
#include <vector>

#include <sodium.h>

namespace update {

namespace {

lib::CommandError bad(std::string what) { return lib::CommandError::state(std::move(what)); }

std::optional<std::vector<unsigned char>> base64(std::string_view text) {
  std::vector<unsigned char> out(text.size());
  std::size_t len = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(len);
  return out;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// The file text itself, or the file text carried as Base64 (how update manifests hold it).
std::string file_text(std::string_view text) {
  if (text.find("comment:") != std::string_view::npos) return std::string(text);
  if (auto decoded = base64(text)) {
    std::string s(decoded->begin(), decoded->end());
    if (s.find("comment:") != std::string::npos) return s;
  }
  return std::string(text);
}

bool init() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

lib::Result<MinisignKey> parse_public_key(std::string_view text) {
  std::string file = file_text(text);
  std::string_view line = file;
  if (file.find("comment:") != std::string::npos) {
    auto ls = lines(file);
    if (ls.size() < 2) return lib::fail(bad("the update key is not a minisign public key"));
    line = ls[1];
  }
  auto raw = base64(line);
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd')
    return lib::fail(bad("the update key is not a minisign public key"));
  MinisignKey k;
  std::memcpy(k.key_id.data(), raw->data() + 2, 8);
  std::memcpy(k.key.data(), raw->data() + 10, 32);
  return k;
}

lib::Result<MinisignSignature> parse_signature(std::string_view text) {
  std::string file = file_text(text);
  auto ls = lines(file);
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (ls.size() < 4 || !ls[2].starts_with(kTrusted)) return lib::fail(bad("the signature is not a minisign signature"));
  auto raw = base64(ls[1]);
  auto global = base64(ls[3]);
  if (!raw || raw->size() != 74 || !global || global->size() != 64 || (*raw)[0] != 'E')
    return lib::fail(bad("the signature is not a minisign signature"));
  MinisignSignature s;
  if ((*raw)[1] == 'D') s.prehashed = true;
  else if ((*raw)[1] == 'd') s.prehashed = false;
  else return lib::fail(bad("the signature uses an unknown algorithm"));
  std::memcpy(s.key_id.data(), raw->data() + 2, 8);
  std::memcpy(s.signature.data(), raw->data() + 10, 64);
  s.trusted_comment = std::string(ls[2].substr(kTrusted.size()));
  std::memcpy(s.global_signature.data(), global->data(), 64);
  return s;
}

lib::Status verify(const MinisignKey& key, const MinisignSignature& sig, std::string_view message) {
  if (!init()) return lib::fail(bad("the signature check could not start"));
  if (key.key_id != sig.key_id) return lib::fail(bad("the package is signed with another key"));
  int rc;
  if (sig.prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(message.data()), message.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(sig.signature.data(), hash, sizeof hash, key.key.data());
  } else {
    rc = crypto_sign_verify_detached(sig.signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.key.data());
  }
  if (rc != 0) return lib::fail(bad("the package's signature does not match"));
  std::vector<unsigned char> global(sig.signature.begin(), sig.signature.end());
  global.insert(global.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global.data(), global.size(), key.key.data()) != 0)
    return lib::fail(bad("the signature's trusted comment does not match"));
  return {};
}

}  // namespace update
