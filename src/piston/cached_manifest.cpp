/*
 * Gets the version manifest from the copy on disk when that is recent, else from the network, else
 * from the copy at whatever age. File reads run through run_blocking, and a copy that cannot be
 * read or parsed counts as no copy, so control moves on to the next source.
 */
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "piston/manifest_fetch.hpp"
#include "piston/version_list.hpp"
#include "util/fs.hpp"
#include "core/runtime.hpp"

namespace piston {

namespace fs = std::filesystem;

namespace {

// The copy's bytes when it was last written (or touched) less than 301 seconds ago and not in
// the future; nothing otherwise.
std::optional<std::string> read_fresh_copy(const fs::path& path) {
  std::error_code ec;
  auto written = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  auto now = std::chrono::system_clock::now();
  auto modified = std::chrono::file_clock::to_sys(written);
  // A time in the future gives a negative age, which would pass the limit and keep the copy fresh
  // until the clock caught up.
  if (modified > now || now - modified >= std::chrono::seconds(kManifestFreshSeconds)) return std::nullopt;
  auto bytes = util::read_file(path);
  if (!bytes.ok()) return std::nullopt;
  return std::move(*bytes);
}

std::optional<std::string> read_any_copy(const fs::path& path) {
  auto bytes = util::read_file(path);
  if (!bytes.ok()) return std::nullopt;
  return std::move(*bytes);
}

}  // namespace

lib::Task<lib::Result<VersionManifest>> cached_version_manifest(std::shared_ptr<http::Client> client) {
  fs::path path = manifest_copy_path();
  auto fresh_job = [path] { return read_fresh_copy(path); };
  auto fresh = co_await lib::run_blocking(std::move(fresh_job));
  if (fresh.ok() && fresh->has_value()) {
    auto manifest = parse_version_manifest(**fresh);
    if (manifest.ok()) co_return std::move(*manifest);
  }
  // Also reached when a fresh copy exists but does not parse.
  auto fetched = co_await fetch_version_manifest(client);
  if (fetched.ok()) co_return fetched;
  auto old_job = [path] { return read_any_copy(path); };
  auto old = co_await lib::run_blocking(std::move(old_job));
  if (old.ok() && old->has_value()) {
    auto manifest = parse_version_manifest(**old);
    if (manifest.ok()) co_return std::move(*manifest);
  }
  // With no usable copy the caller gets the fetch's error, not the one from reading or parsing the
  // file.
  co_return fetched;
}

}  // namespace piston
