// Reads what a mod jar declares in its fabric.mod.json — id, name, provided ids with their
// version, dependencies — and the ids the jars nested in it provide. Only the zip's central
// directory, the metadata entries and the nested jars named in "jars" are read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mod_deps/version.hpp"
#include "util/json.hpp"

typedef struct zip zip_t;

namespace mod_deps {

namespace fs = std::filesystem;

// Limits on decompressed sizes, and how deep nested jars are opened.
inline constexpr std::uint64_t kMetadataCap = 1u << 20;   // fabric.mod.json of any jar: 1 MiB
inline constexpr std::uint64_t kNestedJarCap = 64u << 20;  // one nested jar: 64 MiB
inline constexpr int kMaxNestingDepth = 2;                 // level 3 and deeper is never opened
// The work one top-level jar may cause through its nested jars, counted across all levels: a
// path named twice in one "jars" list is read once, and past either limit no more are read.
inline constexpr int kMaxNestedJars = 256;                      // names in "jars" lists, repeats too
inline constexpr std::uint64_t kNestedBytesBudget = 128u << 20;  // bytes inflated for them

struct ProvidedMod {
  std::string id;
  std::string version;                // the declaring file's "version"; empty when it has none
  std::optional<ModVersion> parsed;   // absent when `version` is not a version

  bool operator==(const ProvidedMod&) const = default;
};

struct DependsEntry {
  std::vector<std::string> ids;       // any one of them can satisfy the requirement
  util::json::Json requirement;       // as written in the file
  bool newest_only = false;           // only the newest installed version is tested

  bool operator==(const DependsEntry&) const = default;
};

struct FabricModJson {
  std::string file;  // the jar's file name, as UTF-8
  std::string id;
  std::string name;
  std::vector<DependsEntry> depends;
  std::vector<ProvidedMod> provides;  // the jar's own ids, then each nested jar's, depth first
  // Set when the nested jars went past the scan's limits: what was left unread and why.
  std::optional<std::string> nested_refusal;
};

// What reading the nested jars of one top-level jar has cost so far.
struct NestedBudget {
  int jars_named = 0;
  std::uint64_t bytes_inflated = 0;
  bool exceeded = false;
};

// What a scan read from the jar file itself (the benchmark's measure).
struct JarReadStats {
  std::uint64_t bytes_read = 0;
  std::uint64_t reads = 0;
};

// The record of one jar, or nothing when the jar cannot be read or has no usable metadata.
std::optional<FabricModJson> scan_mod_jar(const fs::path& jar, JarReadStats* stats = nullptr);

// One entry's decompressed bytes, found by its exact stored name: nothing when it is absent,
// encrypted, neither stored nor deflated, declared or found larger than `cap`, or damaged.
// `inflated`, when given, is set to the bytes inflated, whether the read succeeded or not.
std::optional<std::string> read_entry_capped(zip_t* archive, std::string_view name, std::uint64_t cap,
                                             std::uint64_t* inflated = nullptr);

// The top-level "version" text and its reading.
std::pair<std::string, std::optional<ModVersion>> jar_version(const util::json::Value& json);
// "provides" (a text, or the texts of an array), then "id".
std::vector<std::string> provided_ids(const util::json::Value& json);
// The "file" of each object in "jars".
std::vector<std::string> nested_jar_paths(const util::json::Value& json);
// The ids a nested jar (an archive in memory, depth 1 or 2) and its own nested jars provide.
// `budget` is shared by every level below one top-level jar; nothing counts the work without it.
std::optional<std::vector<ProvidedMod>> scan_nested_jar(zip_t* archive, int depth, NestedBudget* budget = nullptr);

}  // namespace mod_deps
