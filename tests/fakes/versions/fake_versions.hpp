// The game publisher's and Fabric's services on the shared fake server: the version manifest,
// version descriptions, asset index and objects, the Java runtime index, manifests and files,
// Fabric meta and the Fabric maven with ".sha1" sidecars. Documents have the services' shape
// and realistic sizes; every digest is that of the bytes served.
#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <asio/co_spawn.hpp>

#include "block_on.hpp"

#include "fakes.hpp"
#include "core/runtime.hpp"
#include "platform/identity.hpp"

namespace fakes::versions {

inline constexpr const char* kMetaHost = "piston-meta.mojang.com";
inline constexpr const char* kDataHost = "piston-data.mojang.com";
inline constexpr const char* kAssetHost = "resources.download.minecraft.net";
inline constexpr const char* kFabricMetaHost = "meta.fabricmc.net";
inline constexpr const char* kFabricMavenHost = "maven.fabricmc.net";
inline constexpr const char* kManifestPath = "/mc/game/version_manifest_v2.json";
inline constexpr const char* kRuntimeIndexPath =
    "/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";

// Points the data folder at a fresh temporary folder (before anything asks for it) and starts
// the shared fake server. Every suite may call it; the first call of the program decides.
void isolate_data_folder();
// Empties the data folder between tests.
void clear_data_folder();

namespace detail {
template <typename T>
lib::Task<void> store_result(lib::Task<T> task, std::optional<T>* out) {
  out->emplace(co_await std::move(task));
}
}  // namespace detail

// Runs a task on the shared runtime and waits for its result.
template <typename T>
T run(lib::Task<T> task) {
  std::promise<void> done;
  auto finished = done.get_future();
  std::optional<T> out;
  asio::co_spawn(fakes::test_runtime().executor(), detail::store_result(std::move(task), &out), [&done](std::exception_ptr e) {
    if (e) done.set_exception(e);
    else done.set_value();
  });
  finished.get();
  return std::move(*out);
}

struct Version {
  std::string id;
  std::string type = "release";
};

struct Publisher {
  std::string manifest_body;
  std::map<std::string, std::string> descriptions;  // id -> body served at its address
  std::map<std::string, std::string> urls;          // id -> address in the manifest
};

// The manifest (entries in the given order) and a generated description for each version.
Publisher serve_publisher(Server& server, const std::vector<Version>& versions, const std::string& latest_release,
                          const std::string& latest_snapshot = "26.2-snapshot-1");

struct AssetSet {
  std::string id;
  std::string index_body;
  std::string index_sha1;
  std::string index_url;
  std::size_t entries = 0;
  std::map<std::string, std::string> objects;  // hash -> bytes
};

// An index of `entries` names (every `share_every`-th sharing an earlier object) and its
// objects on the asset host.
AssetSet serve_assets(Server& server, std::size_t entries, std::size_t share_every, const std::string& id = "29");

struct RuntimeFile {
  std::string path;  // as the manifest writes it
  std::string type;  // "directory", "file", "link"
  std::string content;
  bool executable = false;
  std::string url = {};  // empty: served on the data host at a digest address
};

struct Runtime {
  std::string component;
  std::string index_body;
  std::string manifest_body;
  std::string manifest_sha1;
  std::string manifest_url;
  std::vector<RuntimeFile> files;
};

// A runtime laid out like the publisher's for this machine: bin with its program, lib with
// modules and many small files, legal notices, a link.
std::vector<RuntimeFile> typical_runtime_files(const platform::Identity& machine, std::size_t small_files = 60);
// The manifest body for these files (files with a url keep it; others get their data-host
// address), without serving anything.
std::string runtime_manifest_body(const std::vector<RuntimeFile>& files);
// Serves the index (the component under `platform`, also a second platform and component),
// the component manifest and every file.
Runtime serve_runtime(Server& server, const std::string& component, const std::string& platform,
                      std::vector<RuntimeFile> files);
// Serves `manifest_body` as the component's manifest with a correct index digest.
Runtime serve_runtime_manifest(Server& server, const std::string& component, const std::string& platform,
                               const std::string& manifest_body);

// The loader list as Fabric's meta service writes it: [(version, stable)].
std::string fabric_loader_list(const std::string& game_version, const std::vector<std::pair<std::string, bool>>& builds);
// A launch profile with the loader's libraries on the Fabric maven.
std::string fabric_profile(const std::string& game_version, const std::string& loader_version);
// The loader list and the profile of one build; the profile's libraries and their ".sha1"
// sidecars on the maven.
void serve_fabric(Server& server, const std::string& game_version, const std::string& loader_list,
                  const std::string& loader_version, const std::string& profile);

}  // namespace fakes::versions
