// The last step of a drop's mods phase: record the selection, place the in-game mod, read every
// jar's metadata and report each dependency that nothing in the folder satisfies.
#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "drops/catalogue.hpp"
#include "mod_deps/jar_scanner.hpp"
#include "util/json.hpp"

namespace modrinth {

struct DepProblem {
  std::string mod_file;
  std::string mod_id;
  std::string mod_name;
  std::string dep_id;
  std::string requirement_text;
  std::vector<std::string> found_files;          // providers of dep_id, in provider order
  std::optional<std::string> found_versions;     // their versions, sorted, once each, ", "-joined
  util::json::Json requirement;                  // as the jar wrote it

  bool operator==(const DepProblem&) const = default;
};

struct ScanResult {
  std::vector<DepProblem> problems;
  std::set<std::string> requirement_texts;  // every requirement the check looked at, once each
  bool complete = false;                    // the folder listed and every jar read
};

// Dependency ids never checked.
bool ignored_dependency(std::string_view id);

DepProblem make_dep_problem(const mod_deps::FabricModJson& jar, const std::string& dep_id,
                            const std::string& requirement_text, const util::json::Json& requirement,
                            std::optional<std::string> found_versions, std::vector<std::string> found_files);

// A requirement value as one text: a string as written, an array's strings joined with " | ",
// anything else as compact JSON.
std::string requirement_text(const util::json::Json& requirement);

// Blocking. Creates the folder, records the selection in the managed-mods file (keeping the
// stale jars it still names and that still exist), places the in-game mod, then scans.
lib::Result<ScanResult> scan_mods_folder(const std::filesystem::path& mods_folder,
                                         const std::vector<drops::ModPin>& selection);

// The listing and dependency check alone (steps after the placement), for a folder as it is.
ScanResult check_mods_folder(const std::filesystem::path& mods_folder);

}  // namespace modrinth
