/*
 * Maps Modrinth's JSON answers to the record types and writes search hits back out. Each
 * record_table pairs JSON keys with members, and the shared record layer does the parsing,
 * checking and writing from those tables. The read overloads take a parsed value, while the decode
 * functions take a whole body.
 */
#include "modrinth/records.hpp"

#include "util/record.hpp"

namespace modrinth {

using util::json::Value;

// The field tables, found by the record layer beside the types they describe.
using util::record::field;
using util::record::Positional;
using util::record::required;

// The unnamed pointer parameter is never read; its type alone picks the overload. Keep the tables
// above the functions that use them, because a function returning `auto` cannot be used before its
// body has been seen.
constexpr auto record_table(const Project*) {
  return util::record::table<Project>("Project", Positional::strict,  //
                                      field("id", &Project::id, required),
                                      field("slug", &Project::slug, required),
                                      field("title", &Project::title, required));
}

// The order here is also the order of the positional form, so inserting a field in the middle
// shifts every later one. An array of four strings fills project_id to description and leaves no
// icon and 0 downloads.
constexpr auto record_table(const SearchHit*) {
  return util::record::table<SearchHit>("SearchHit", Positional::strict,  //
                                        field("project_id", &SearchHit::project_id, required),
                                        field("slug", &SearchHit::slug, required),
                                        field("title", &SearchHit::title, required),
                                        field("description", &SearchHit::description, required),
                                        field("icon_url", &SearchHit::icon_url),
                                        field("downloads", &SearchHit::downloads));
}

// Each element of `hits` is read through the SearchHit table, so one hit without a slug fails the
// page.
constexpr auto record_table(const SearchResponse*) {
  return util::record::table<SearchResponse>("SearchResponse", Positional::strict,  //
                                             field("hits", &SearchResponse::hits, required),
                                             field("total_hits", &SearchResponse::total_hits, required));
}

constexpr auto record_table(const VersionFileHashes*) {
  return util::record::table<VersionFileHashes>("VersionFileHashes", Positional::strict,
                                                field("sha512", &VersionFileHashes::sha512, required));
}

// Without `primary` a file reads as not primary. `size` must be present even though the member
// starts at 0, so a 0 there was sent by the service.
constexpr auto record_table(const VersionFile*) {
  return util::record::table<VersionFile>("VersionFile", Positional::strict,  //
                                          field("url", &VersionFile::url, required),
                                          field("filename", &VersionFile::filename, required),
                                          field("primary", &VersionFile::primary),
                                          field("hashes", &VersionFile::hashes, required),
                                          field("size", &VersionFile::size, required));
}

// A dependency may come without a project id, so callers must test for it before use. The type
// stays plain text, which lets an unfamiliar kind through instead of failing the answer.
constexpr auto record_table(const VersionDependency*) {
  return util::record::table<VersionDependency>("VersionDependency", Positional::strict,
                                                field("project_id", &VersionDependency::project_id),
                                                field("dependency_type", &VersionDependency::dependency_type, required));
}

// Only the first three fields are needed. An absent `dependencies` gives an empty list, which
// looks the same as one sent empty, and the last two become empty strings.
constexpr auto record_table(const Version*) {
  return util::record::table<Version>("Version", Positional::strict,  //
                                      field("version_number", &Version::version_number, required),
                                      field("version_type", &Version::version_type, required),
                                      field("files", &Version::files, required),
                                      field("dependencies", &Version::dependencies),
                                      field("date_published", &Version::date_published),
                                      field("project_id", &Version::project_id));
}

// These plain overloads let other files read the records through the header, while the tables stay
// private to this one.
lib::Status read(const Value& v, Project& out) { return util::record::read_value(v, out); }
lib::Status read(const Value& v, SearchHit& out) { return util::record::read_value(v, out); }
lib::Status read(const Value& v, SearchResponse& out) { return util::record::read_value(v, out); }
lib::Status read(const Value& v, VersionFileHashes& out) { return util::record::read_value(v, out); }
lib::Status read(const Value& v, VersionFile& out) { return util::record::read_value(v, out); }
lib::Status read(const Value& v, VersionDependency& out) { return util::record::read_value(v, out); }
lib::Status read(const Value& v, Version& out) { return util::record::read_value(v, out); }

// The body is a bare array, so the vector itself is the target and an empty array gives an empty
// list. decode_search instead expects a record around its hits.
lib::Result<std::vector<Project>> decode_projects(std::string_view body) {
  return util::record::parse<std::vector<Project>>(body);
}
lib::Result<SearchResponse> decode_search(std::string_view body) { return util::record::parse<SearchResponse>(body); }
lib::Result<std::vector<Version>> decode_versions(std::string_view body) {
  return util::record::parse<std::vector<Version>>(body);
}

// Uses the same table as reading, so renaming a key or reordering fields there changes what the
// page receives as well.
util::json::Json to_json(const SearchHit& hit) { return util::record::write(hit); }

}  // namespace modrinth
