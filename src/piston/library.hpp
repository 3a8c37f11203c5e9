// Libraries of a version description (and of a Fabric loader profile) and their downloads.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "piston/rules.hpp"
#include "util/json.hpp"

namespace piston {

// One downloadable file: a library's artifact, or the version's client or server download.
struct Artifact {
  std::string sha1;  // hex as served; its form is not checked here
  std::uint64_t size = 0;
  std::string url;
  std::optional<std::string> path;  // '/'-separated location under the libraries folder
};

struct LibraryDownloads {
  std::optional<Artifact> artifact;
};

struct Library {
  std::string name;  // maven coordinate group:artifact:version[:classifier]
  std::optional<LibraryDownloads> downloads;
  std::optional<std::vector<Rule>> rules;
  std::optional<std::string> url;  // base of the maven repository serving it
};

lib::Status read_artifact(const util::json::Value& v, Artifact& out);
lib::Status read_library(const util::json::Value& v, Library& out);
// A JSON array of libraries; anything else, null included, is of the wrong type.
lib::Status read_libraries(const util::json::Value& v, std::vector<Library>& out);

// G/A/V/A-V.jar (or A-V-C.jar with a classifier) from "G:A:V[:C]", G's dots made '/'.
// Nothing for fewer than three parts. Checks nothing else.
std::optional<std::string> library_relative_path(std::string_view name);

// Where a library's file goes under `libraries_dir`: its artifact's path, else the location its
// coordinate gives. Kind state "Library without path: {}" when there is neither, and "Unsafe
// library path: {}" when the location holds a root, a drive or device prefix, or "..".
lib::Result<std::filesystem::path> library_file(const Library& library, const std::filesystem::path& libraries_dir);

}  // namespace piston
