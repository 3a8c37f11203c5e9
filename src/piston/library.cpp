#include "piston/library.hpp"

#include <fmt/format.h>

#include "piston/record_fields.hpp"
#include "piston/relative_path.hpp"

namespace piston {

using util::json::Field;
using util::json::Value;

lib::Status read_artifact(const Value& v, Artifact& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "Artifact", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "sha1") PISTON_FIELD(seen, 0, key, util::json::read(f, out.sha1));
    if (key == "size") PISTON_FIELD(seen, 1, key, util::json::read(f, out.size));
    if (key == "url") PISTON_FIELD(seen, 2, key, util::json::read(f, out.url));
    if (key == "path") PISTON_FIELD(seen, 3, key, util::json::read(f, out.path));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "sha1"));
  OSTREL_CHECK(seen.require(1, "size"));
  return seen.require(2, "url");
}

static lib::Status read_library_downloads(const Value& v, LibraryDownloads& out) {
  SeenFields seen;
  return util::json::read_record(v, "LibraryDownloads", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "artifact") {
      OSTREL_CHECK(seen.first(0, key));
      if (!f.is_null()) OSTREL_CHECK(read_artifact(f, out.artifact.emplace()));
      return Field::known;
    }
    return Field::unknown;
  });
}

lib::Status read_library(const Value& v, Library& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "Library", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "name") PISTON_FIELD(seen, 0, key, util::json::read(f, out.name));
    if (key == "downloads") {
      OSTREL_CHECK(seen.first(1, key));
      if (!f.is_null()) OSTREL_CHECK(read_library_downloads(f, out.downloads.emplace()));
      return Field::known;
    }
    if (key == "rules") {
      OSTREL_CHECK(seen.first(2, key));
      if (!f.is_null()) OSTREL_CHECK(read_rule_list(f, out.rules.emplace()));
      return Field::known;
    }
    if (key == "url") PISTON_FIELD(seen, 3, key, util::json::read(f, out.url));
    return Field::unknown;
  }));
  return seen.require(0, "name");
}

lib::Status read_libraries(const Value& v, std::vector<Library>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  out.reserve(v.size());
  for (const Value& e : v.elements()) OSTREL_CHECK(read_library(e, out.emplace_back()));
  return {};
}

std::optional<std::string> library_relative_path(std::string_view name) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t colon = name.find(':', start);
    parts.push_back(name.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  std::string group(parts[0]);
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
  if (library.downloads && library.downloads->artifact && library.downloads->artifact->path)
    location = library.downloads->artifact->path;
  else
    location = library_relative_path(library.name);
  if (!location) return lib::fail(lib::CommandError::state(fmt::format("Library without path: {}", library.name)));
  auto target = join_relative(libraries_dir, *location);
  if (!target) return lib::fail(lib::CommandError::state(fmt::format("Unsafe library path: {}", *location)));
  return std::move(*target);
}

}  // namespace piston
