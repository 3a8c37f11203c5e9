/*
 * Builds signed update fixtures by running the minisign program on files and reading its output
 * back as text. A key pair must be made first, because signing works in the folder of the key's
 * secret file and leaves the package there. Manifests are assembled separately and carry whatever
 * signature text the caller passes, so a test can pair a manifest with a wrong one.
 */
#include "fake_updates.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "child.hpp"

namespace fakes::updates {

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void run(const std::vector<std::string>& argv) {
  test_procs::Child child({.argv = argv});
  if (!child.started() || child.wait(std::chrono::seconds(60)) != 0)
    throw std::runtime_error("minisign failed: " + argv[1]);
}

}  // namespace

SigningKey make_key(const fs::path& dir) {
  fs::create_directories(dir);
  SigningKey k{dir / "update.pub", dir / "update.key", {}};
  // minisign will not generate over existing key files without -f, so a reused folder is cleared
  // of them.
  fs::remove(k.public_file);
  fs::remove(k.secret_file);
  run({"minisign", "-G", "-W", "-p", k.public_file.string(), "-s", k.secret_file.string()});
  k.public_text = slurp(k.public_file);
  return k;
}

std::string sign(const SigningKey& key, std::string_view package, const std::string& trusted_comment, bool legacy) {
  const fs::path dir = key.secret_file.parent_path();
  const fs::path file = dir / "package.bin", sig = dir / "package.bin.minisig";
  // The temporary stream closes at the semicolon, so minisign reads the whole package. The names
  // are fixed, so calls sharing a key folder must not overlap.
  std::ofstream(file, std::ios::binary) << package;
  fs::remove(sig);
  std::vector<std::string> argv{"minisign", "-S", "-s", key.secret_file.string(), "-m", file.string(),
                                "-x", sig.string(), "-t", trusted_comment};
  if (legacy) argv.push_back("-l");
  run(argv);
  return slurp(sig);
}

std::string release_comment(const std::string& file, const std::string& version) {
  return "timestamp:1765843200\tfile:" + file + "\tversion:" + version;
}

nlohmann::json manifest(const std::string& version, const std::optional<std::string>& notes, const std::string& url,
                        const std::string& signature, const std::optional<std::string>& platform) {
  nlohmann::json m = {{"version", version}, {"pub_date", "2026-12-16T00:00:00Z"}};
  if (notes) m["notes"] = *notes;
  nlohmann::json entry = {{"url", url}, {"signature", signature}};
  if (platform) m["platforms"] = {{*platform, entry}};
  else m.update(entry);
  return m;
}

}  // namespace fakes::updates
