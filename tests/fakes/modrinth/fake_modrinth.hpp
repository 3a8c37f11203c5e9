// The Modrinth API v2 and its CDN on the shared fake server: projects by id or slug, search
// pages, project versions filtered by game version (loader Fabric), realistic records, 404 for
// unknown projects, scripted 503s and stalls; the CDN serves each version's generated jar.
//
//   fakes::modrinth::FakeModrinth mr(fakes::shared());
//   mr.add(fakes::modrinth::project("sodium-extra", "Sodium Extra")
//              .with(fakes::modrinth::release("0.6.0", "26.1").requires_project("AANobbMI")));
//   mr.set_search("sodium extra", {"sodium-extra"});
//   ... run the product ...
//   mr.api_log();   // targets of the API requests in arrival order, e.g. "/v2/project/x/version?..."
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fakes.hpp"

namespace fakes::modrinth {

inline constexpr const char* kApiHost = "api.modrinth.com";
inline constexpr const char* kCdnHost = "cdn.modrinth.com";

struct FakeDependency {
  std::optional<std::string> project_id;
  std::string type;  // "required", "optional", "incompatible", "embedded"
};

struct FakeFile {
  std::string filename;  // empty: "<slug>-<version_number>.jar"
  std::string bytes;     // empty: a generated jar whose fabric.mod.json provides `provides`
  std::optional<std::string> url;     // set: served nowhere, written as given (off-CDN tests)
  std::optional<std::string> sha512;  // set: written instead of the real digest
  bool primary = true;
};

struct FakeVersion {
  std::string version_number;
  std::string game_version;
  std::string version_type = "release";
  std::string date_published = "2026-03-01T10:00:00.000000Z";
  std::vector<FakeDependency> dependencies;
  std::vector<FakeFile> files = {FakeFile{}};
  std::vector<std::string> provides;  // mod ids the generated jar declares (empty: the slug)
  std::string id;                      // empty: derived from the project and version number

  FakeVersion& requires_project(std::string project_id);
  FakeVersion& incompatible_with(std::string project_id);
  FakeVersion& type(std::string t);
  FakeVersion& published(std::string date);
  FakeVersion& providing(std::vector<std::string> ids);
};

struct FakeProject {
  std::string id;  // empty: derived from the slug
  std::string slug;
  std::string title;
  std::string description;
  std::optional<std::string> icon_url;
  std::uint64_t downloads = 1000;
  std::vector<FakeVersion> versions;  // in the order the service lists them

  FakeProject& with(FakeVersion v);
};

FakeVersion release(std::string version_number, std::string game_version);
FakeProject project(std::string slug, std::string title);
// The id the fake gives a project of this slug when none is set (8 letters and digits).
std::string project_id_for(const std::string& slug);

// A CDN address for a file of a project (what the fake writes for FakeFile without url).
std::string cdn_url(const std::string& project_id, const std::string& version_id, const std::string& filename);

class FakeModrinth {
 public:
  explicit FakeModrinth(Server& server);
  ~FakeModrinth();

  // Adds or replaces a project (by slug); its jars go on the CDN. Returns the stored record
  // with ids, file names, bytes and digests filled in.
  const FakeProject& add(FakeProject p);
  const FakeProject& get(const std::string& slug) const;
  // The file the fake serves for a project's version (by version number), after filling in.
  const FakeFile& file_of(const std::string& slug, const std::string& version_number) const;

  // The hits answered for a search query text (exact, after form decoding); other queries
  // answer no hits. `total` defaults to the number of hits.
  void set_search(const std::string& query, std::vector<std::string> slugs, std::optional<std::uint64_t> total = {});

  // The next answers for a project's versions request, before the real one: e.g. {503, 503}.
  void script_versions(const std::string& slug_or_id, std::vector<int> statuses);
  // Versions requests of this project wait (without answering) until release_stalls() or until
  // `cap` real time has passed, then answer as usual.
  void stall_versions(const std::string& slug_or_id, std::chrono::milliseconds cap = std::chrono::seconds(15));
  void release_stalls();
  // Every API answer waits this long before its head (to make concurrency visible).
  void set_latency(std::chrono::milliseconds d);
  // Versions requests wait until `count` of them have arrived (or a ceiling far above any test's
  // wait passed), so the requests a test counts in flight surely are in flight together.
  void hold_versions_until(int count);
  // The next answers of the search endpoint (statuses before the real answer).
  void script_search(std::vector<int> statuses);
  // The next answers of the projects endpoint.
  void script_projects(std::vector<int> statuses);

  // Targets ("/v2/...?...") of the API requests in arrival order; CDN paths likewise.
  std::vector<std::string> api_log() const;
  std::vector<std::string> cdn_log() const;

  struct State;

 private:
  Server& server_;
  std::shared_ptr<State> state_;
};

}  // namespace fakes::modrinth
