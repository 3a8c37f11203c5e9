// Installs the Java runtime component a game version names into <data>/java/<component>,
// keeping a copy of its manifest so that a later check needs no network.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "downloader/progress.hpp"
#include "jre/runtime_records.hpp"
#include "core/task.hpp"
#include "platform/identity.hpp"

namespace http {
class Client;
}

namespace jre {

// The runtime index of the publisher's metadata service.
inline constexpr std::string_view kRuntimeIndexPath =
    "/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";

// <data>/java/<component>.
std::filesystem::path runtime_dir(std::string_view component);
// The component's program: <data>/java/<component>/bin/javaw.exe on Windows, .../bin/java on
// Linux. Path arithmetic only.
std::filesystem::path javaw_path(std::string_view component,
                                 const platform::Identity& machine = platform::this_machine());
// <cache>/java-runtime-<component>.json.
std::filesystem::path cached_manifest_path(std::string_view component);

// The cached manifest copy, or nothing when it cannot be read or does not parse.
lib::Task<std::optional<RuntimeManifest>> read_cached_manifest(std::filesystem::path path);

// Makes sure the component is installed and complete; the program's path, or the first error.
// Progress of the downloads goes to `progress` under the phase "java".
lib::Task<lib::Result<std::filesystem::path>> ensure_java_runtime(std::string component,
                                                                  std::shared_ptr<downloader::ProgressSink> progress,
                                                                  std::shared_ptr<http::Client> client);

}  // namespace jre
