/*
 * Brings one Java runtime component onto disk and returns the path of its program. An index leads
 * to the component's manifest, the manifest lists directories and files, and the files go to the
 * downloader as one batch. The manifest body is also stored in the cache folder, where it spares
 * the network once the program exists and stands in when fetching fails. The last steps depend on
 * their order: download, check that the program is there, then set executable bits.
 */
#include "jre/installer.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "downloader/downloader.hpp"
#include "http/client.hpp"
#include "util/hex_digest.hpp"
#include "paths/data_folders.hpp"
#include "paths/safe_name.hpp"
#include "piston/hosts.hpp"
#include "http/origin_check.hpp"
#include "util/relative_path.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"
#include "core/runtime.hpp"

namespace jre {

namespace fs = std::filesystem;

fs::path runtime_dir(std::string_view component) { return paths::java_dir() / std::string(component); }

fs::path javaw_path(std::string_view component, const platform::Identity& machine) {
  fs::path out = runtime_dir(component);
  auto parts = util::split_relative_path(machine.java_program);
  for (std::string_view part : *parts) out /= std::string(part);
  return out;
}

fs::path cached_manifest_path(std::string_view component) {
  return paths::cache_dir() / fmt::format("java-runtime-{}.json", component);
}

// Read and parse failures both give nothing, so a damaged copy is handled like a missing one. The
// path is taken by value because the task can outlive the caller's argument.
lib::Task<std::optional<RuntimeManifest>> read_cached_manifest(fs::path path) {
  auto read_job = [path] { return util::read_file(path); };
  auto bytes = co_await lib::run_blocking(std::move(read_job));
  if (!bytes.ok()) co_return std::nullopt;
  auto manifest = parse_runtime_manifest(*bytes);
  if (!manifest.ok()) co_return std::nullopt;
  co_return std::move(*manifest);
}

namespace {

lib::Task<bool> exists_blocking(fs::path path) {
  auto stat_job = [path] {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    return !ec && fs::exists(st);
  };
  auto r = co_await lib::run_blocking(std::move(stat_job));
  co_return r.ok() && *r;
}

// Fetches and checks the component manifest from the network. Its body, the parsed manifest.
struct Fetched {
  std::string body;
  RuntimeManifest manifest;
};

// The index, looked up by platform and then component, names the manifest's URL and SHA-1. The
// body is returned beside the parsed form so that the caller can store the exact bytes that were
// checked. The machine pointer must stay valid until the task ends.
lib::Task<lib::Result<Fetched>> fetch_manifest(std::string component, std::shared_ptr<http::Client> client,
                                               const platform::Identity* machine) {
  std::string index_url = std::string(piston::kMetaBase) + std::string(kRuntimeIndexPath);
  auto index_response = co_await http::send_with_retry(client, index_url);
  if (!index_response.ok()) co_return lib::fail(std::move(index_response).error());
  // No digest is known for the index, so the origin of the answer is checked instead.
  OSTREL_CO_CHECK(http::require_same_origin(*index_response, index_url));
  auto index_body = co_await http::response_bytes(std::move(*index_response));
  if (!index_body.ok()) co_return lib::fail(std::move(index_body).error());
  auto index = parse_runtime_index(*index_body);
  if (!index.ok()) co_return lib::fail(http::decode_error(index.error().message));

  std::string platform_key(machine->runtime_platform);
  auto platform = index->find(platform_key);
  if (platform == index->end() || platform->second.find(component) == platform->second.end())
    co_return lib::fail(lib::CommandError::state(
        fmt::format("Java runtime '{}' not available for {}", component, platform_key)));
  const std::vector<RuntimeEntry>& entries = platform->second.at(component);
  if (entries.empty())
    co_return lib::fail(lib::CommandError::state(fmt::format("Java runtime '{}' has no downloads yet", component)));
  ManifestRef ref = entries.front().manifest;

  // The manifest decides which programs land on disk and get run: only over HTTPS, and only
  // the bytes the index vouches for.
  if (!http::is_https_url(ref.url))
    co_return lib::fail(lib::CommandError::state(
        fmt::format("The Java runtime manifest for {} is not served over HTTPS — refusing it.", component)));
  auto response = co_await http::send_with_retry(client, ref.url);
  if (!response.ok()) co_return lib::fail(std::move(response).error());
  // The earlier check covered only the address asked for; redirects may have led elsewhere, so the
  // final address is checked too.
  if (!http::is_https_url(response->url()))
    co_return lib::fail(lib::CommandError::state(
        fmt::format("The Java runtime manifest for {} was redirected off HTTPS — refusing it.", component)));
  auto body = co_await http::response_bytes(std::move(*response));
  if (!body.ok()) co_return lib::fail(std::move(body).error());
  OSTREL_CO_CHECK(util::hex_text_matches(util::sha1_hex(*body), ref.sha1, ref.url));
  auto manifest = parse_runtime_manifest(*body);
  if (!manifest.ok()) co_return lib::fail(std::move(manifest).error());
  co_return Fetched{std::move(*body), std::move(*manifest)};
}

// Adds the executable bits (for everyone who may read the file) to each program.
lib::Status set_executable(const std::vector<fs::path>& programs) {
  for (const fs::path& p : programs) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return lib::fail(util::io_error_errno(errno));
    mode_t mode = st.st_mode & 07777;
    // A read bit shifted right by two is the execute bit of the same class: 0644 gives 0444 >> 2 =
    // 0111 and so 0755, while 0640 gives 0750. Bits already set are kept.
    mode_t wanted = mode | ((mode & 0444) >> 2);
    if (wanted != mode && ::chmod(p.c_str(), wanted) != 0) return lib::fail(util::io_error_errno(errno));
  }
  return {};
}

}  // namespace

lib::Task<lib::Result<fs::path>> ensure_java_runtime(std::string component,
                                                     std::shared_ptr<downloader::ProgressSink> progress,
                                                     std::shared_ptr<http::Client> client) {
  const platform::Identity& machine = platform::this_machine();
  // The component becomes a folder name and part of a file name below, so it is checked before
  // either path is built.
  if (!paths::is_safe_name(component))
    co_return lib::fail(lib::CommandError::state(
        fmt::format("The Java runtime name {:?} is not a safe folder name — refusing it.", component)));
  fs::path copy = cached_manifest_path(component);
  fs::path program = javaw_path(component, machine);

  std::optional<RuntimeManifest> manifest;
  // The stored copy replaces the network only when the program exists; a missing program means an
  // install, which asks for the current manifest first.
  if (co_await exists_blocking(program)) manifest = co_await read_cached_manifest(copy);
  if (!manifest) {
    auto fetched = co_await fetch_manifest(component, client, &machine);
    if (fetched.ok()) {
      auto body = std::make_shared<const std::string>(std::move(fetched->body));
      // A failed store is ignored, since the install goes on with the manifest in memory.
      auto store_job = [copy, body] { (void)util::write_file_atomic(copy, *body); };
      (void)co_await lib::run_blocking(std::move(store_job));
      manifest = std::move(fetched->manifest);
    } else {
      // When fetching fails, the stored copy serves even if the program is missing. Without one,
      // the fetch error is reported, as it is the cause.
      manifest = co_await read_cached_manifest(copy);
      if (!manifest) co_return lib::fail(std::move(fetched).error());
    }
  }

  fs::path root = runtime_dir(component);
  std::vector<downloader::DownloadItem> items;
  std::vector<fs::path> programs;
  for (const auto& [rel, file] : manifest->files) {
    // A path that cannot be joined under root ends the install before any download starts.
    auto target = util::join_relative(root, rel);
    if (!target) co_return lib::fail(lib::CommandError::state(fmt::format("Unsafe JRE path: {}", rel)));
    if (file.type == "directory") {
      auto mkdir_job = [dir = *target]() -> lib::Status {
        std::error_code ec;
        // The map has no order, so a nested directory may come before its parent; this call makes
        // missing parents and accepts a folder that already exists.
        fs::create_directories(dir, ec);
        if (ec) return lib::fail(util::io_error(ec));
        return {};
      };
      auto made = co_await lib::run_blocking(std::move(mkdir_job));
      if (!made.ok()) co_return lib::fail(std::move(made).error());
    } else if (file.type == "file" && file.downloads) {
      const RawDownload& raw = file.downloads->raw;
      // Placed here and not in fetch_manifest, the check also covers a manifest read from the
      // cache.
      if (!http::is_https_url(raw.url))
        co_return lib::fail(lib::CommandError::state(
            fmt::format("Java runtime file {} is not served over HTTPS — refusing it.", rel)));
      downloader::DownloadItem item;
      item.url = raw.url;
      item.path = *target;
      item.size = raw.size;
      item.digest = downloader::Digest::sha1(raw.sha1);
      item.verify_existing = false;
      items.push_back(std::move(item));
      // The runtime's own program is included even when the manifest does not flag it as
      // executable.
      if (file.executable || *target == program) programs.push_back(*target);
    }
  }

  std::string phase = "java";
  auto downloaded = co_await downloader::download_all(std::move(items), progress, client, std::move(phase));
  if (!downloaded.ok()) co_return lib::fail(std::move(downloaded).error());

  // Successful downloads do not prove this, because the manifest may not list the program at all.
  if (!co_await exists_blocking(program))
    co_return lib::fail(lib::CommandError::state(fmt::format("Java runtime incomplete: {} missing", program.string())));
  if (machine.executable_bits) {
    // The program can be on disk without a file entry in this manifest, and it still needs its
    // executable bits.
    if (std::find(programs.begin(), programs.end(), program) == programs.end()) programs.push_back(program);
    auto chmod_job = [programs] { return set_executable(programs); };
    auto marked = co_await lib::run_blocking(std::move(chmod_job));
    if (!marked.ok()) co_return lib::fail(std::move(marked).error());
  }
  co_return program;
}

}  // namespace jre
