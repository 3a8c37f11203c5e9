#include "modrinth/records.hpp"

#include <fmt/format.h>

#include <functional>

namespace modrinth {

using util::json::Field;
using util::json::Value;

namespace {

// One field of a record: its key, whether it must be given, and how it is read into the record.
template <typename R>
struct FieldSpec {
  std::string_view key;
  bool required;
  lib::Status (*read)(const Value&, R&);
};

// Reads a record from an object (by key) or an array (by position), by the shared rules.
template <typename R, std::size_t N>
lib::Status read_fields(const Value& v, std::string_view name, const FieldSpec<R> (&fields)[N], R& out) {
  if (v.is_array()) {
    std::string expected = fmt::format("struct {} with {} elements", name, N);
    if (v.size() > N) return lib::fail(util::json::invalid_length(v.size(), expected));
    std::vector<Value> elements = v.elements();
    for (std::size_t i = 0; i < N; ++i) {
      if (i < elements.size()) {
        OSTREL_CHECK(fields[i].read(elements[i], out));
      } else if (fields[i].required) {
        return lib::fail(util::json::invalid_length(elements.size(), expected));
      }
    }
    return {};
  }
  bool seen[N] = {};
  OSTREL_CHECK(util::json::read_record(v, name, [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    for (std::size_t i = 0; i < N; ++i) {
      if (fields[i].key != key) continue;
      if (seen[i]) return lib::fail(util::json::duplicate_field(key));
      seen[i] = true;
      OSTREL_CHECK(fields[i].read(f, out));
      return Field::known;
    }
    return Field::unknown;
  }));
  for (std::size_t i = 0; i < N; ++i)
    if (fields[i].required && !seen[i]) return lib::fail(util::json::missing_field(fields[i].key));
  return {};
}

template <typename T>
lib::Status read_list(const Value& v, std::vector<T>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.clear();
  out.reserve(v.size());
  for (const Value& e : v.elements()) OSTREL_CHECK(read(e, out.emplace_back()));
  return {};
}

template <typename T>
lib::Result<T> decode_body(std::string_view body) {
  OSTREL_TRY(util::json::Document doc, util::json::Document::parse(body));
  T out{};
  if constexpr (std::is_same_v<T, SearchResponse>) {
    OSTREL_CHECK(read(doc.root(), out));
  } else {
    OSTREL_CHECK(read_list(doc.root(), out));
  }
  return out;
}

#define TEXT(R, member) [](const Value& f, R& r) { return util::json::read(f, r.member); }

const FieldSpec<Project> kProject[] = {
    {"id", true, TEXT(Project, id)},
    {"slug", true, TEXT(Project, slug)},
    {"title", true, TEXT(Project, title)},
};

const FieldSpec<SearchHit> kSearchHit[] = {
    {"project_id", true, TEXT(SearchHit, project_id)},
    {"slug", true, TEXT(SearchHit, slug)},
    {"title", true, TEXT(SearchHit, title)},
    {"description", true, TEXT(SearchHit, description)},
    {"icon_url", false, TEXT(SearchHit, icon_url)},
    {"downloads", false, TEXT(SearchHit, downloads)},
};

const FieldSpec<SearchResponse> kSearchResponse[] = {
    {"hits", true, [](const Value& f, SearchResponse& r) { return read_list(f, r.hits); }},
    {"total_hits", true, TEXT(SearchResponse, total_hits)},
};

const FieldSpec<VersionFileHashes> kHashes[] = {
    {"sha512", true, TEXT(VersionFileHashes, sha512)},
};

const FieldSpec<VersionFile> kFile[] = {
    {"url", true, TEXT(VersionFile, url)},
    {"filename", true, TEXT(VersionFile, filename)},
    {"primary", false, TEXT(VersionFile, primary)},
    {"hashes", true, [](const Value& f, VersionFile& r) { return read(f, r.hashes); }},
    {"size", true, TEXT(VersionFile, size)},
};

const FieldSpec<VersionDependency> kDependency[] = {
    {"project_id", false, TEXT(VersionDependency, project_id)},
    {"dependency_type", true, TEXT(VersionDependency, dependency_type)},
};

const FieldSpec<Version> kVersion[] = {
    {"version_number", true, TEXT(Version, version_number)},
    {"version_type", true, TEXT(Version, version_type)},
    {"files", true, [](const Value& f, Version& r) { return read_list(f, r.files); }},
    {"dependencies", false, [](const Value& f, Version& r) { return read_list(f, r.dependencies); }},
    {"date_published", false, TEXT(Version, date_published)},
    {"project_id", false, TEXT(Version, project_id)},
};

#undef TEXT

}  // namespace

lib::Status read(const Value& v, Project& out) { return read_fields(v, "Project", kProject, out); }
lib::Status read(const Value& v, SearchHit& out) { return read_fields(v, "SearchHit", kSearchHit, out); }
lib::Status read(const Value& v, SearchResponse& out) { return read_fields(v, "SearchResponse", kSearchResponse, out); }
lib::Status read(const Value& v, VersionFileHashes& out) { return read_fields(v, "VersionFileHashes", kHashes, out); }
lib::Status read(const Value& v, VersionFile& out) { return read_fields(v, "VersionFile", kFile, out); }
lib::Status read(const Value& v, VersionDependency& out) {
  return read_fields(v, "VersionDependency", kDependency, out);
}
lib::Status read(const Value& v, Version& out) { return read_fields(v, "Version", kVersion, out); }

lib::Result<std::vector<Project>> decode_projects(std::string_view body) {
  return decode_body<std::vector<Project>>(body);
}
lib::Result<SearchResponse> decode_search(std::string_view body) { return decode_body<SearchResponse>(body); }
lib::Result<std::vector<Version>> decode_versions(std::string_view body) {
  return decode_body<std::vector<Version>>(body);
}

util::json::Json to_json(const SearchHit& hit) {
  util::json::Json o = util::json::Json::object();
  o["project_id"] = hit.project_id;
  o["slug"] = hit.slug;
  o["title"] = hit.title;
  o["description"] = hit.description;
  o["icon_url"] = hit.icon_url ? util::json::Json(*hit.icon_url) : util::json::Json(nullptr);
  o["downloads"] = hit.downloads;
  return o;
}

}  // namespace modrinth
