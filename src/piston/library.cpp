/*
 * Reads library entries through record tables and works out where a library's jar lies under the
 * libraries folder. library_file prefers the path the artifact states and otherwise derives one
 * from the library's name with library_relative_path; either way the result goes through
 * join_relative before it is returned.
 */
#include "piston/library.hpp"

#include <fmt/format.h>

#include "util/relative_path.hpp"
#include "util/record.hpp"

namespace piston {

using util::json::Value;
using util::record::field;
using util::record::required;

// "path" may be absent, in which case library_file falls back to the name.
constexpr auto record_table(const Artifact*) {
  return util::record::table<Artifact>("Artifact",  //
                                       field("sha1", &Artifact::sha1, required),
                                       field("size", &Artifact::size, required),
                                       field("url", &Artifact::url, required),
                                       field("path", &Artifact::path));
}

constexpr auto record_table(const LibraryDownloads*) {
  return util::record::table<LibraryDownloads>("LibraryDownloads", field("artifact", &LibraryDownloads::artifact));
}

constexpr auto record_table(const Library*) {
  return util::record::table<Library>("Library",  //
                                      field("name", &Library::name, required),
                                      field("downloads", &Library::downloads),
                                      field<read_rule_list>("rules", &Library::rules),
                                      field("url", &Library::url));
}

lib::Status read_artifact(const Value& v, Artifact& out) { return util::record::read_value(v, out); }
lib::Status read_library(const Value& v, Library& out) { return util::record::read_value(v, out); }
lib::Status read_libraries(const Value& v, std::vector<Library>& out) { return util::record::read_value(v, out); }

// Maps "org.example:tool:1.2:extra" to "org/example/tool/1.2/tool-1.2-extra.jar"; without the
// fourth part the file is "tool-1.2.jar". Fewer than three parts give nothing, and parts after the
// fourth are ignored. The text of the parts is not checked, so the result must pass join_relative
// before it is used as a path.
std::optional<std::string> library_relative_path(std::string_view name) {
  std::vector<std::string_view> parts;
  // Ends at the part with no colon after it, so "a::b" gives three parts with an empty middle one,
  // and an empty name gives one empty part.
  for (std::size_t start = 0;;) {
    std::size_t colon = name.find(':', start);
    parts.push_back(name.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  std::string group(parts[0]);
  // Dots become folders in the group only; the version "1.2" keeps its dot.
  for (char& c : group)
    if (c == '.') c = '/';
  std::string_view artifact = parts[1], version = parts[2];
  std::string out = group;
  out.append("/").append(artifact).append("/").append(version).append("/").append(artifact).append("-").append(version);
  if (parts.size() > 3) out.append("-").append(parts[3]);
  out.append(".jar");
  return out;
}

lib::Result<std::filesystem::path> library_file(const Library& library, const std::filesystem::path& libraries_dir) {
  std::optional<std::string> location;
  // Each level is optional, so all three are tested before the path is used.
  if (library.downloads && library.downloads->artifact && library.downloads->artifact->path)
    location = library.downloads->artifact->path;
  else
    location = library_relative_path(library.name);
  if (!location) return lib::fail(lib::CommandError::state(fmt::format("Library without path: {}", library.name)));
  // The location comes from the document, whether stated or derived, so one that join_relative
  // does not accept becomes an error instead of a path.
  auto target = util::join_relative(libraries_dir, *location);
  if (!target) return lib::fail(lib::CommandError::state(fmt::format("Unsafe library path: {}", *location)));
  return std::move(*target);
}

}  // namespace piston
