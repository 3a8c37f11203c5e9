// The managed-mods file ".ostrel-managed.json" of a mods folder: which jar the launcher installed
// for which pin, plus the jars it installed, no longer wants, and could not remove yet. Only jars
// this file names are ever removed by the launcher.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace mod_deps {

namespace fs = std::filesystem;

inline constexpr const char* kManagedFileName = ".ostrel-managed.json";

struct ManagedMods {
  std::uint32_t schema = 1;
  std::map<std::string, std::string> managed;  // pin slug -> jar file name
  // Jars the launcher installed for an earlier selection whose removal failed (a running game
  // holding them, for instance); kept until a later run removes them. Written as "stale", only
  // when not empty.
  std::set<std::string> stale;

  bool operator==(const ManagedMods&) const = default;
  // Every jar name the record holds (managed values and stale names).
  std::set<std::string> all_names() const;
};

// The record of `mods_folder`; an empty one when the file is missing, unreadable or malformed.
ManagedMods load_managed_mods(const fs::path& mods_folder);
// Parses the file's text: an object with one integer "schema" and one "managed" object of
// texts (other keys ignored, "stale" read when it is a list of texts), or the array form
// [schema, managed]. Nothing when the text is not accepted.
std::optional<ManagedMods> parse_managed_mods(std::string_view text);
// Pretty text: "schema", "managed" (members by slug), then "stale" when there is any.
std::string managed_mods_text(const ManagedMods& record);
// Writes the record atomically (temp file, then rename).
lib::Status save_managed_mods(const fs::path& mods_folder, const ManagedMods& record);

}  // namespace mod_deps
