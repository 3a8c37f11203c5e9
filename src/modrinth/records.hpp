// The records the Modrinth API v2 answers are read into: projects, search pages and hits,
// project versions with their files, digests and dependencies.
//
// Reading rules shared by all of them: keys match exactly and in any order; unknown keys are
// skipped with their values; a required key that is absent fails ("missing field `x`"), a key
// given twice fails ("duplicate field `x`"); values are strictly typed (null only where the field
// may be none); a defaulted field takes its default only when its key is absent. Each record also
// reads from an array holding its fields by position (trailing defaulted or optional ones may be
// left off). Any failure, at any depth, fails the whole answer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "util/json.hpp"

namespace modrinth {

struct Project {
  std::string id;
  std::string slug;
  std::string title;

  bool operator==(const Project&) const = default;
};

struct SearchHit {
  std::string project_id;
  std::string slug;
  std::string title;
  std::string description;
  std::optional<std::string> icon_url;
  std::uint64_t downloads = 0;

  bool operator==(const SearchHit&) const = default;
};

struct SearchResponse {
  std::vector<SearchHit> hits;
  std::uint64_t total_hits = 0;

  bool operator==(const SearchResponse&) const = default;
};

struct VersionFileHashes {
  std::string sha512;  // hex, as the service sends it

  bool operator==(const VersionFileHashes&) const = default;
};

struct VersionFile {
  std::string url;
  std::string filename;
  bool primary = false;
  VersionFileHashes hashes;
  std::uint64_t size = 0;

  bool operator==(const VersionFile&) const = default;
};

struct VersionDependency {
  std::optional<std::string> project_id;
  std::string dependency_type;  // "required", "optional", "incompatible", "embedded", ...

  bool operator==(const VersionDependency&) const = default;
};

struct Version {
  std::string version_number;
  std::string version_type;  // "release", "beta", "alpha", as sent
  std::vector<VersionFile> files;
  std::vector<VersionDependency> dependencies;
  std::string date_published;  // ISO 8601 text, not parsed
  std::string project_id;

  bool operator==(const Version&) const = default;
};

// Record readers on an already parsed value.
lib::Status read(const util::json::Value& v, Project& out);
lib::Status read(const util::json::Value& v, SearchHit& out);
lib::Status read(const util::json::Value& v, SearchResponse& out);
lib::Status read(const util::json::Value& v, VersionFileHashes& out);
lib::Status read(const util::json::Value& v, VersionFile& out);
lib::Status read(const util::json::Value& v, VersionDependency& out);
lib::Status read(const util::json::Value& v, Version& out);

// Whole answer bodies. The error is the JSON reader's (kind json); the requests turn it into the
// HTTP client's decode error.
lib::Result<std::vector<Project>> decode_projects(std::string_view body);
lib::Result<SearchResponse> decode_search(std::string_view body);
lib::Result<std::vector<Version>> decode_versions(std::string_view body);

// A hit as the search command answers it: the six keys in field order, no icon as null.
util::json::Json to_json(const SearchHit& hit);

}  // namespace modrinth
