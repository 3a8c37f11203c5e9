/*
 * Brings one drop's game folder to the point where it can be launched and records what was set up.
 * ensure_instance_ready is the outer path: under the prepare lock it compares the saved record
 * with a fresh mod plan and, on a match, refreshes only a few files. Otherwise prepare_instance
 * runs its phases in order, with the Fabric and asset index lookups started early and joined
 * later, and calls prepare_mods for the mods folder. The record is saved after all phases have
 * succeeded, so the earlier one can serve as the fallback when a run ends in an HTTP error.
 */
#include "prepare/prepare.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include <asio/this_coro.hpp>
#include <cstdio>
#include <system_error>
#include <utility>

#include "client_mod/placement.hpp"
#include "cosmetics/cosmetics.hpp"
#include "downloader/downloader.hpp"
#include "fabric/resolve.hpp"
#include "import/carry.hpp"
#include "instance/shared_folders.hpp"
#include "prepare/steps.hpp"
#include "jre/installer.hpp"
#include "commands/app_state.hpp"
#include "core/async/task_group.hpp"
#include "mod_deps/deps_state.hpp"
#include "mod_deps/jar_scanner.hpp"
#include "mod_commands/readiness.hpp"
#include "modrinth/extra_resolution.hpp"
#include "modrinth/folder_scan.hpp"
#include "modrinth/missing_libraries.hpp"
#include "modrinth/reconcile.hpp"
#include "modrinth/stale_requirements.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "paths/safe_name.hpp"
#include "piston/asset_index.hpp"
#include "piston/library.hpp"
#include "piston/manifest.hpp"
#include "piston/manifest_fetch.hpp"
#include "piston/rules.hpp"
#include "piston/version_json.hpp"
#include "settings/file.hpp"
#include "util/digest.hpp"
#include "util/fs.hpp"

namespace instance {

namespace {

// Follows symbolic links and accepts a folder too. A stat error of whatever kind, such as a denied
// parent folder, counts as absent.
bool file_exists(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

downloader::DownloadItem item(const piston::Artifact& a, fs::path dest) {
  downloader::DownloadItem it;
  it.url = a.url;
  it.path = std::move(dest);
  it.size = a.size;
  it.digest = downloader::Digest::sha1(a.sha1);
  return it;
}

// The body is read up to a size cap and must match the manifest's SHA-1 before it is cached or
// parsed. A failed cache write does not fail the fetch, but record_is_ready needs that cached
// file, so a later quick check would then send the drop through the whole pipeline again.
lib::Task<lib::Result<std::string>> fetch_version_json(std::shared_ptr<http::Client> client,
                                                       piston::ManifestEntry entry) {
  OSTREL_CO_TRY(http::Response response, co_await http::send_with_retry(client, entry.url));
  OSTREL_CO_TRY(std::string body, co_await http::read_body_capped(std::move(response), kVersionJsonCap));
  std::string found = util::sha1_hex(body);
  if (!lib::digest_matches(entry.sha1, found)) co_return lib::fail(lib::CommandError::checksum(entry.url, entry.sha1, found));
  if (paths::is_safe_name(entry.id)) (void)util::write_file_atomic(paths::cache_dir() / (entry.id + ".json"), body);
  co_return body;
}

// Hands the caller's index back with the digest, so that results finishing in a different order
// still reach the right item. A body that could not be read and one without a usable digest give
// the same error.
lib::Task<lib::Result<std::pair<std::size_t, std::string>>> fetch_sha1_sidecar(std::shared_ptr<http::Client> client,
                                                                                std::size_t index, std::string url) {
  OSTREL_CO_TRY(http::Response response, co_await http::send_with_retry(client, url + ".sha1"));
  auto body = co_await http::read_body_capped(std::move(response), kSidecarCap);
  std::optional<std::string> digest = body.ok() ? sidecar_digest(*body) : std::nullopt;
  if (!digest) co_return lib::fail(lib::CommandError::state("Fabric library " + url + ": malformed .sha1 sidecar"));
  co_return std::make_pair(index, *digest);
}

// Adds one library with a downloads artifact: class path entry and download item.
lib::Status add_artifact_library(const piston::Library& lib, std::vector<std::string>& classpath,
                                 std::vector<downloader::DownloadItem>& items) {
  // The artifact is dereferenced below without a test, so callers check lib.downloads and its
  // artifact first. The class path and the download use the same path, which keeps the launch
  // pointed at the file that was fetched.
  OSTREL_TRY(fs::path full, piston::library_file(lib, paths::libraries_dir()));
  classpath.push_back(full.string());
  items.push_back(item(*lib.downloads->artifact, full));
  return {};
}

// Writes the folder's dependency state although some jar could not be read, and names those
// jars in the log.
void record_degraded_folder(const fs::path& mods_dir) {
  // An error while walking the folder ends the loop quietly; the state is written below in either
  // case.
  std::error_code ec;
  for (fs::directory_iterator it(mods_dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".jar") continue;
    std::error_code sec;
    if (!it->is_regular_file(sec)) continue;
    if (!mod_deps::scan_mod_jar(it->path(), nullptr))
      std::fprintf(stderr, "ostrel: mod scan — couldn't read %s; its requirements go unchecked\n",
                   it->path().filename().string().c_str());
  }
  mod_deps::write_deps_state(mods_dir);
}

lib::Result<modrinth::ModPlan> plan_mods(std::string_view drop_id, const fs::path& mods_dir,
                                         const settings::Settings& settings, const drops::ModCatalogue* catalogue) {
  // A null catalogue means the caller has none at hand, and it is then parsed here for this one
  // plan.
  if (!catalogue) {
    OSTREL_TRY(catalogue, drops::parse_catalogue());
  }
  return modrinth::plan_drop_mods(*catalogue, drop_id, mods_dir, settings);
}

// The quick check of a loaded record against the drop's mod plan.
bool record_is_ready(const InstanceMeta& record, const modrinth::ModPlan& plan, std::optional<std::int64_t> now_unix) {
  // Files the launch opens that the record does not list itself.
  if (!file_exists(jre::javaw_path(record.java_component))) return false;
  // This is the copy that fetch_version_json leaves in the cache folder.
  if (!file_exists(paths::cache_dir() / (record.version_id + ".json"))) return false;
  // A version without a logging section has no log_config in its record, and that does not count
  // against it.
  if (record.log_config && !file_exists(*record.log_config)) return false;
  mod_commands::SetupRecordView view{record.last_setup_unix, record.installed_mods, record.classpath};
  const fs::path mods_dir = paths::instances_dir() / record.drop_id / "mods";
  return mod_commands::setup_is_ready(plan, mods_dir, view, now_unix);
}

}  // namespace

// One mutex serves the whole application state, not one per drop, so setups of different drops
// wait for each other too. ensure_instance_ready takes it; prepare_instance and prepare_mods do
// not, so a direct caller has to think of it.
lib::async::Mutex& prepare_lock(lib::AppState& state) { return state.subsystem<PrepareLock>().mutex; }

// A clock set before 1970 gives 0. Without the test, -5 would turn into 18446744073709551611 in
// the unsigned cast.
std::uint64_t now_unix_seconds() {
  auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

lib::Result<modrinth::ModPlan> plan_instance_mods(std::string_view drop_id, const settings::Settings& settings,
                                                  const drops::ModCatalogue* catalogue) {
  return plan_mods(drop_id, paths::instances_dir() / std::string(drop_id) / "mods", settings, catalogue);
}

std::optional<InstanceMeta> check_deps_state(std::string_view drop_id, const settings::Settings& settings,
                                             std::optional<std::int64_t> now_unix,
                                             const drops::ModCatalogue* catalogue) {
  auto plan = plan_instance_mods(drop_id, settings, catalogue);
  // A plan that cannot be made reads as "not ready" here; the reason is dropped.
  if (!plan.ok()) return std::nullopt;
  return check_deps_state(drop_id, *plan, now_unix);
}

std::optional<InstanceMeta> check_deps_state(std::string_view drop_id, const modrinth::ModPlan& plan,
                                             std::optional<std::int64_t> now_unix) {
  auto record = load_instance_meta(drop_id);
  if (!record || !record_is_ready(*record, plan, now_unix)) return std::nullopt;
  return record;
}

// Each pass plans, reconciles the folder, downloads and scans. There are at most two passes: only
// the first can add missing libraries and go round again, because `added` is set from then on. It
// returns the selected pins, which prepare_instance stores as installed_mods. The catalogue
// pointer is used across suspensions and must outlive the task.
lib::Task<lib::Result<std::vector<drops::ModPin>>> prepare_mods(lib::AppState& state, std::shared_ptr<SetupSink> sink,
                                                                std::shared_ptr<http::Client> client,
                                                                paths::DropId drop_id, settings::Settings given,
                                                                fs::path instance_dir, fs::path mods_dir,
                                                                const drops::ModCatalogue* catalogue,
                                                                std::optional<modrinth::ModPlan> given_plan) {
  const std::string mod_plan_failed = "Ostrel couldn't work out which mods to install — try Play again.";
  // The settings are copied into the job because `working` may be replaced later, while a plan has
  // to match exactly the settings it was made from.
  auto make_plan = [&](const settings::Settings& s) {
    auto job = [drop_id, mods_dir, s, catalogue] { return plan_mods(drop_id, mods_dir, s, catalogue); };
    return lib::run_blocking_with(mod_plan_failed, "mod plan", std::move(job));
  };
  // The plan of the settings in hand: the one handed down, else made here once.
  settings::Settings working = given;
  std::optional<modrinth::ModPlan> ready_plan = std::move(given_plan);
  if (!ready_plan) {
    OSTREL_CO_TRY(ready_plan, co_await make_plan(working));
  }
  // 1. The player's added mods, bounded by their deadline; a change is saved inside.
  if (!working.extra_mods.empty())
    (void)co_await modrinth::refresh_extra_mods(state, client, drop_id, ready_plan->drop_pins, &working);
  std::optional<mod_deps::MissingLibraryFix> added;
  // `given` stays as it was handed in: it is compared with `working` to see whether the refresh
  // changed something, and it is the base passed along when settings are saved further down.
  auto progress = progress_callback(sink);
  // A plan stands for the settings it was made with only.
  if (working != given) ready_plan.reset();
  for (;;) {
    // Empty when the refresh changed the settings, and on the second pass, since the exchange
    // below takes the plan out. With unchanged settings the first pass uses the plan that was
    // handed down.
    if (!ready_plan) {
      OSTREL_CO_TRY(ready_plan, co_await make_plan(working));
    }
    // reconcile_mods_folder works on the plan before its downloads are read, so the order must
    // stay reconcile, download, scan; the scan then sees the folder with the new jars in place.
    auto plan_job = [made = *std::exchange(ready_plan, std::nullopt), mods_dir]() mutable -> lib::Result<modrinth::ModPlan> {
      OSTREL_CHECK(modrinth::reconcile_mods_folder(made, mods_dir));
      return std::move(made);
    };
    auto plan = co_await lib::run_blocking_with(mod_plan_failed, "mod plan", std::move(plan_job));
    if (!plan.ok()) co_return lib::fail(std::move(plan).error());
    OSTREL_CO_CHECK(co_await downloader::download_all(plan->downloads, progress, client, "mods"));
    auto scan_job = [mods_dir, selection = plan->selection] { return modrinth::scan_mods_folder(mods_dir, selection); };
    auto scan = co_await lib::run_blocking_with(
        "Couldn't read your mods folder — press Play again.", "mod scan", std::move(scan_job));
    if (!scan.ok()) co_return lib::fail(std::move(scan).error());

    if (!scan->problems.empty()) {
      // First pass with gaps: try to find the missing libraries and add them to the settings. When
      // no fix is found, a complete scan proves the gap and ends the run, while an incomplete one
      // falls through to the degraded record below.
      if (!added) {
        auto fix = co_await mod_deps::resolve_missing_libraries(client, state.subsystem<modrinth::SearchCache>(), drop_id, scan->problems, plan->selection, modrinth::curated_slugs(*plan), working);
        if (fix) {
          // The settings are copied out before `fix` is moved into `added`, which keeps its undo
          // data for the second pass.
          working = fix->settings;
          added = std::move(fix);
          lib::AppState* app = &state;
          auto save_job = [app, given, working] { return mod_deps::save_resolution(*app, given, working); };
          auto saved = co_await lib::run_blocking(std::move(save_job));
          // Without the saved settings the added libraries would exist in this run only, so a
          // failed save ends it before anything more is downloaded.
          if (!saved.ok()) co_return lib::fail(std::move(saved).error());
          continue;  // plan, download and scan once more with the added libraries
        }
        if (scan->complete) co_return lib::fail(mod_deps::missing_library_message(scan->problems));
      } else {
        // The added libraries did not close the gaps: take them back out of the settings.
        settings::Settings undone = working;
        mod_deps::undo_resolution(undone, added->undo);
        lib::AppState* app = &state;
        auto undo_job = [app, resolved = working, undone] {
          return mod_deps::save_undone_resolution(*app, resolved, undone);
        };
        (void)co_await lib::run_blocking(std::move(undo_job));
        // From here the run uses the settings without the added libraries, so the cosmetics file
        // below is written from what was kept. The result of the save is ignored, so a failed one
        // does not hide the missing library message.
        working = std::move(undone);
        if (scan->complete) co_return lib::fail(mod_deps::missing_library_message(scan->problems));
      }
      // A jar that can't be read keeps the gaps open; the folder is recorded as it stands so
      // that Play does not run the whole pipeline again until the folder changes.
      auto degraded = [mods_dir] { record_degraded_folder(mods_dir); };
      co_await lib::run_blocking(std::move(degraded));
    } else {
      settings::Settings released = working;
      bool changed = false;
      // Capturing by reference works because the job is awaited at once, while these locals are
      // still alive. The dependency state is written first, then requirements of the added mods
      // that the scan shows to be stale are released, and the settings are saved only if that
      // changed them.
      auto release_job = [&] {
        mod_deps::write_deps_state(mods_dir);
        changed = mod_deps::release_stale_requirements(released.extra_mods, modrinth::curated_slugs(*plan), *scan);
        if (changed) (void)mod_deps::save_resolution(state, given, released);
      };
      co_await lib::run_blocking(std::move(release_job));
      if (changed) working = std::move(released);
    }
    // Comes after the settings have their final form in either branch. Unlike the release of stale
    // requirements, a failure here ends the setup.
    auto cosmetics_job = [instance_dir, working] { return cosmetics::write_cosmetics_file(instance_dir, working); };
    auto cos = co_await lib::run_blocking(std::move(cosmetics_job));
    if (!cos.ok()) co_return lib::fail(std::move(cos).error());
    co_return std::move(plan->selection);
  }
}

// Runs the whole pipeline without a quick check or a lock of its own. An error in a phase returns
// at once and leaves the record unsaved, while files already downloaded stay on disk.
// assets_marker is the asset index SHA-1 from the earlier record, or empty to have the assets
// checked in full.
lib::Task<lib::Result<InstanceMeta>> prepare_instance(lib::AppState& state, std::shared_ptr<SetupSink> sink,
                                                      std::shared_ptr<http::Client> client, paths::DropId drop_id,
                                                      settings::Settings settings,
                                                      const drops::ModCatalogue* catalogue,
                                                      std::optional<modrinth::ModPlan> mod_plan,
                                                      std::optional<std::string> assets_marker) {
  const fs::path instance_dir = paths::instances_dir() / drop_id.str();
  const fs::path mods_dir = instance_dir / "mods";
  auto folders_job = [instance_dir, mods_dir]() -> lib::Status {
    std::error_code ec;
    fs::create_directories(mods_dir, ec);
    if (!ec) fs::create_directories(instance_dir / "natives", ec);
    if (ec) return lib::fail(util::io_error(ec));
    return {};
  };
  // Later steps write into these folders, so a failure to create them ends the run. The link and
  // settings copy after it are extras whose results are ignored.
  OSTREL_CO_CHECK(co_await lib::run_blocking(std::move(folders_job)));
  auto link_job = [instance_dir, drop_id] {
    (void)link_shared_folders(instance_dir, shared_player_dir(), drop_id);
  };
  (void)co_await lib::run_blocking(std::move(link_job));
  auto carry_job = [instance_dir, drop_id] {
    import::copy_game_settings(paths::instances_dir(), drop_id, instance_dir);
  };
  (void)co_await lib::run_blocking(std::move(carry_job));
  auto progress = progress_callback(sink);

  // resolve
  sink->phase("resolve");
  const asio::any_io_executor ex = co_await asio::this_coro::executor;
  // Started now so that it runs while the version, Java, client, library and asset phases wait on
  // their own downloads; its result is needed only in the fabric phase.
  auto fabric_task =
      Spawned<lib::Result<fabric::Resolution>>::start(ex, fabric::resolve_fabric(client, drop_id), "fabric resolve");
  OSTREL_CO_TRY(piston::VersionManifest manifest, co_await piston::fetch_version_manifest(client));
  const piston::ManifestEntry* found = piston::find_manifest_entry(manifest, drop_id);
  if (!found) co_return lib::fail(lib::CommandError::state("Unknown Minecraft version: " + drop_id.str()));
  OSTREL_CO_TRY(std::string body, co_await fetch_version_json(client, *found));
  OSTREL_CO_TRY(piston::VersionJson version, piston::parse_version_json(body));
  OSTREL_CO_CHECK(piston::check_version_names(version, drop_id));
  // The component name comes from downloaded JSON and becomes part of the runtime's path, so it is
  // checked before its first use.
  if (!paths::is_safe_name(version.java_version.component))
    co_return lib::fail(lib::CommandError::state("Invalid Java runtime name: " + version.java_version.component));
  // Needs the parsed version, so this is the earliest it can start; the Java, client and library
  // phases run meanwhile.
  auto asset_task = Spawned<lib::Result<piston::AssetIndex>>::start(
      ex, piston::fetch_asset_index(client, version.asset_index), "asset index");

  // java
  sink->phase("java");
  OSTREL_CO_CHECK((co_await jre::ensure_java_runtime(version.java_version.component, progress, client)));

  // client
  sink->phase("client");
  const fs::path version_dir = paths::versions_dir() / version.id;
  const fs::path client_jar = version_dir / (version.id + ".jar");
  std::vector<downloader::DownloadItem> items{item(version.downloads.client, client_jar)};
  // Both stay empty when the version has no client logging section, and go into the record that
  // way.
  std::optional<std::string> log_config, log_argument;
  if (version.logging && version.logging->client) {
    const auto& lc = *version.logging->client;
    downloader::DownloadItem log;
    log.url = lc.file.url;
    log.path = version_dir / lc.file.id;
    log.size = lc.file.size;
    log.digest = downloader::Digest::sha1(lc.file.sha1);
    // Path and argument are taken before `log` is moved into the list.
    log_config = log.path.string();
    log_argument = lc.argument;
    items.push_back(std::move(log));
  }
  OSTREL_CO_CHECK(co_await downloader::download_all(std::move(items), progress, client, "client"));

  // libraries
  sink->phase("libraries");
  // The order of this list is the order of the launch class path: the version's libraries, then
  // Fabric's, then the client jar at the end.
  std::vector<std::string> classpath;
  // The vector was moved from above; clear() gives it a known empty state again.
  items.clear();
  for (const piston::Library& lib : version.libraries) {
    // The rules are evaluated with no features switched on. A library they exclude gets neither a
    // download nor a class path entry, and neither does one without an artifact.
    if (!piston::rules_allow(lib.rules, {})) continue;
    if (!lib.downloads || !lib.downloads->artifact) continue;
    OSTREL_CO_CHECK(add_artifact_library(lib, classpath, items));
  }
  OSTREL_CO_CHECK(co_await downloader::download_all(std::move(items), progress, client, "libraries"));

  // assets
  sink->phase("assets");
  OSTREL_CO_TRY(piston::AssetIndex index,
             co_await asset_task.join("Couldn't work out which textures and sounds to fetch — press Play again.",
                                      "asset index"));
  // When the marker shows that this same asset index was completed before, only the first
  // kAssetSpotCheck objects are tested for presence instead of going through all of them. One
  // missing file, or a failed job, leads to the full download.
  bool spot_ok = false;
  if (marker_matches(assets_marker, version.asset_index.sha1)) {
    // Hashes shorter than two characters are passed over, since the first two name the object's
    // folder. An empty index gives an empty sample, which passes, and there is nothing to fetch.
    std::vector<fs::path> sample;
    for (std::size_t i = 0; i < index.size() && sample.size() < kAssetSpotCheck; ++i)
      if (index[i].hash.size() >= 2) sample.push_back(piston::asset_object_path(index[i].hash));
    auto spot_check_job = [sample] {
      for (const fs::path& p : sample)
        if (!file_exists(p)) return false;
      return true;
    };
    auto present = co_await lib::run_blocking(std::move(spot_check_job));
    spot_ok = present.ok() && *present;
  }
  // The downloads take the index's memory: what is held per object from here on is its hash and
  // size, each item made as it is checked and fetched.
  if (!spot_ok)
    OSTREL_CO_CHECK(co_await downloader::download_all(piston::asset_downloads(std::move(index)), progress, client,
                                                      "assets"));
  // After a passed spot check the index was not moved away, so its memory is released here.
  index = piston::AssetIndex{};

  // fabric
  sink->phase("fabric");
  OSTREL_CO_TRY(fabric::Resolution fabric,
             co_await fabric_task.join("Couldn't set up the mod loader — press Play again.", "fabric resolve"));
  std::vector<downloader::DownloadItem> fabric_items;
  // Pairs of an item's position in fabric_items and its address, for libraries whose digest has to
  // be asked for.
  std::vector<std::pair<std::size_t, std::string>> sidecars;
  for (const piston::Library& lib : fabric.profile.libraries) {
    if (!piston::rules_allow(lib.rules, {})) continue;
    if (lib.downloads && lib.downloads->artifact) {
      // A full address is held to the same repository as a coordinate.
      if (!is_trusted_fabric_url(lib.downloads->artifact->url))
        co_return lib::fail(lib::CommandError::state("Fabric library from untrusted maven host: " + lib.downloads->artifact->url));
      OSTREL_CO_CHECK(add_artifact_library(lib, classpath, fabric_items));
      continue;
    }
    // A library without an artifact is found by its Maven coordinate: group:name:1.0 becomes
    // group/name/1.0/name-1.0.jar, with the dots of the group turned into folders.
    OSTREL_CO_TRY(std::string rel, require_maven_path(piston::library_relative_path(lib.name), lib.name));
    // Trailing slashes are trimmed so that exactly one stands between repository and path, and the
    // repository test sees that trimmed form.
    std::string repo = lib.url.value_or(std::string(kTrustedFabricMaven) + "/");
    while (repo.ends_with('/')) repo.pop_back();
    if (!is_trusted_fabric_repo(repo))
      co_return lib::fail(lib::CommandError::state("Fabric library from untrusted maven host: " + repo));
    std::string url = repo + "/" + rel;
    OSTREL_CO_TRY(fs::path dest, require_safe_path(safe_join(paths::libraries_dir(), rel), rel));
    classpath.push_back(dest.string());
    // A missing file and an empty one both give 0, and both then need the digest from the sidecar.
    auto size_job = [dest]() -> std::uint64_t {
      std::error_code ec;
      auto s = fs::file_size(dest, ec);
      return ec ? 0 : s;
    };
    auto size = co_await lib::run_blocking(std::move(size_job));
    // The index is taken before the item is pushed: with three items in the list it is 3, the
    // place the new one is about to get. Moving this below push_back would put digests on the
    // wrong items.
    if (!size.ok() || *size == 0) sidecars.emplace_back(fabric_items.size(), url);
    downloader::DownloadItem it;
    it.url = url;
    it.path = dest;
    fabric_items.push_back(std::move(it));
  }
  if (!sidecars.empty()) {
    auto results = co_await lib::async::run_bounded<lib::Result<std::pair<std::size_t, std::string>>>(
        sidecars.size(), kSidecarsInFlight,
        [&](std::size_t i) { return fetch_sha1_sidecar(client, sidecars[i].first, sidecars[i].second); });
    // `i` counts sidecars, not items, so r->first picks the target. With sidecars for items 0 and
    // 2, the second result carries index 2 and its digest goes to fabric_items[2]. One failed
    // sidecar ends the run.
    for (auto& [i, r] : results) {
      if (!r.ok()) co_return lib::fail(std::move(r).error());
      fabric_items[r->first].digest = downloader::Digest::sha1(r->second);
    }
  }
  OSTREL_CO_CHECK(co_await downloader::download_all(std::move(fabric_items), progress, client, "fabric"));

  // mods
  sink->phase("mods");
  OSTREL_CO_TRY(std::vector<drops::ModPin> plan,
             co_await prepare_mods(state, sink, client, drop_id, settings, instance_dir, mods_dir, catalogue,
                                   std::move(mod_plan)));

  // Added only now, after all libraries, so that their classes are found before those of the
  // client jar.
  classpath.push_back(client_jar.string());
  InstanceMeta meta;
  meta.drop_id = drop_id;
  meta.version_id = version.id;
  meta.java_component = version.java_version.component;
  meta.main_class = version.main_class;
  meta.asset_index_id = version.asset_index.id;
  meta.fabric_loader = fabric.loader_version;
  meta.fabric_main_class = fabric.profile.main_class;
  // A profile without arguments leaves both lists as the new record has them.
  if (fabric.profile.arguments) {
    meta.fabric_jvm_args = fabric.profile.arguments->jvm;
    meta.fabric_game_args = fabric.profile.arguments->game;
  }
  meta.classpath = std::move(classpath);
  meta.log_config = std::move(log_config);
  meta.log_argument = std::move(log_argument);
  meta.installed_mods = std::move(plan);
  meta.last_setup_unix = now_unix_seconds();
  // Reached only after the assets phase has passed, which lets the next run use its spot check
  // while the index SHA-1 stays the same.
  meta.assets_complete_sha1 = version.asset_index.sha1;
  auto record_job = [meta] { return save_instance_meta(meta); };
  // The record must come last: a run that fails earlier leaves the previous one in place, and
  // ensure_instance_ready relies on that. "ready" is reported only once it is on disk.
  OSTREL_CO_CHECK(co_await lib::run_blocking(std::move(record_job)));
  sink->phase("ready");
  co_return meta;
}

// Returns a record that can be launched, by the shortest way that works: the quick check, the full
// pipeline, or the earlier record after an HTTP failure.
lib::Task<lib::Result<InstanceMeta>> ensure_instance_ready(lib::AppState& state, std::shared_ptr<SetupSink> sink,
                                                           std::shared_ptr<http::Client> client, paths::DropId drop_id,
                                                           settings::Settings settings,
                                                           const drops::ModCatalogue* catalogue) {
  // Held until the coroutine ends, so the fallback check at the end also sees a mods folder that
  // no other holder of the lock is changing.
  auto guard = co_await prepare_lock(state).lock();
  // The drop's mod plan is made once here: the quick check compares the record with it and, when
  // the pipeline runs, its mods phase goes on with it.
  // The record is loaded once too: a failed pipeline has not rewritten it (it is written last), so
  // the offline fallback goes on with it.
  struct Checked {
    std::optional<modrinth::ModPlan> plan;
    std::optional<InstanceMeta> record;
    bool ready = false;
  };
  auto quick_check_job = [drop_id, settings, catalogue] {
    Checked c;
    // Loaded before the plan and kept even if planning fails, since the fallback needs the record
    // alone. A plan error is not reported here; prepare_mods plans again and returns it.
    c.record = load_instance_meta(drop_id);
    auto plan = plan_instance_mods(drop_id, settings, catalogue);
    if (plan.ok()) c.plan = std::move(*plan);
    c.ready = c.record && c.plan &&
              record_is_ready(*c.record, *c.plan, static_cast<std::int64_t>(now_unix_seconds()));
    return c;
  };
  auto checked = co_await lib::run_blocking(std::move(quick_check_job));
  std::optional<modrinth::ModPlan> mod_plan;
  std::optional<InstanceMeta> record;
  bool ready = false;
  // A failed job is treated like a drop with no record and no plan, which leads into the pipeline.
  if (checked.ok()) {
    mod_plan = std::move(checked->plan);
    record = std::move(checked->record);
    ready = checked->ready;
  }
  if (ready) {
    const fs::path instance_dir = paths::instances_dir() / drop_id.str();
    // Even a ready drop gets the client mod, the cosmetics file and the shared links renewed, as
    // the quick check does not compare the cosmetics file with the current settings. Failing links
    // are ignored; the other two end the launch.
    auto instant_job = [instance_dir, drop_id, settings]() -> lib::Status {
      OSTREL_CHECK(client_mod::deploy_client_mod(instance_dir / "mods"));
      OSTREL_CHECK(cosmetics::write_cosmetics_file(instance_dir, settings));
      (void)link_shared_folders(instance_dir, shared_player_dir(), drop_id);
      return {};
    };
    auto done = co_await lib::run_blocking(std::move(instant_job));
    if (!done.ok()) co_return lib::fail(std::move(done).error());
    sink->phase("ready");
    co_return std::move(*record);
  }
  // A named value, not a temporary in the call: GCC 12 frees a temporary argument of a coroutine
  // twice under AddressSanitizer.
  std::optional<std::string> assets_marker = record ? record->assets_complete_sha1 : std::nullopt;
  auto prepared = co_await prepare_instance(state, sink, client, drop_id, settings, catalogue, std::move(mod_plan),
                                            std::move(assets_marker));
  // Only an HTTP error may fall back to the old record; a checksum mismatch or a bad state is
  // returned as it is.
  if (prepared.ok() || prepared.error().kind != lib::ErrorKind::http) co_return prepared;
  // Offline: the installed drop still starts, unless the failed run already changed its mods.
  if (!record) co_return prepared;
  // Compares the mods folder with its saved dependency state. If the failed run had already
  // removed or added jars, the two differ and the old record no longer describes the folder, so
  // the pipeline's error is returned instead.
  auto fallback_job = [mods_dir = paths::instances_dir() / drop_id.str() / "mods"] {
    return mod_deps::deps_state_matches(mods_dir);
  };
  auto unchanged = co_await lib::run_blocking(std::move(fallback_job));
  if (unchanged.ok() && *unchanged) co_return std::move(*record);
  co_return prepared;
}

}  // namespace instance
