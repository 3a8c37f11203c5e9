// The dependency state ".ostrel-deps.json" of a mods folder: a fingerprint of the folder's jars
// (names and sizes) taken at the last scan that found no dependency problem. While the folder
// keeps that fingerprint, its dependencies need no new check.
#pragma once
#include <filesystem>
#include <string>


namespace mod_deps {

namespace fs = std::filesystem;

inline constexpr const char* kDepsStateFileName = ".ostrel-deps.json";

// SHA-1 (40 lower-case hex digits) of the sorted lines "name:size" of the folder's direct
// entries whose extension is exactly "jar", joined by line feeds. Never fails: a folder that
// cannot be listed or holds no jar gives the digest of the empty text.
std::string mods_fingerprint(const fs::path& mods_folder);
// Writes {"schema": 2, "fingerprint": ...} (pretty, no final line break); a failure is ignored.
void write_deps_state(const fs::path& mods_folder);
// True only when the file reads, its schema is 2 and its fingerprint is the folder's current one.
bool deps_state_matches(const fs::path& mods_folder);

}  // namespace mod_deps
