// The update server's side for tests: a throw-away minisign key made at test time with Debian's
// minisign, packages signed under it, and update manifests in their variants.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fakes::updates {

namespace fs = std::filesystem;

struct SigningKey {
  fs::path public_file, secret_file;
  std::string public_text;  // the .pub file
};

// A new key pair without a password in `dir`; throws when minisign cannot make one.
SigningKey make_key(const fs::path& dir);
// The .minisig text for `package` under `key` with this trusted comment (the legacy form, a
// signature over the file itself, when `legacy`).
std::string sign(const SigningKey& key, std::string_view package, const std::string& trusted_comment, bool legacy = false);
// The trusted comment the release tooling writes: file and version named.
std::string release_comment(const std::string& file, const std::string& version);

// A manifest with the package under "platforms" → `platform`, or at the top when none is given.
nlohmann::json manifest(const std::string& version, const std::optional<std::string>& notes, const std::string& url,
                        const std::string& signature, const std::optional<std::string>& platform = std::nullopt);

}  // namespace fakes::updates
