// Places the in-game mod that this launcher build carries into a mods folder as ostrel-mod.jar,
// with a marker file holding the jar's SHA-1 so that an unchanged jar costs one metadata query
// and one 40-byte read. Also removes what builds under the former product name left there.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace client_mod {

namespace fs = std::filesystem;

inline constexpr const char* kJarName = "ostrel-mod.jar";
inline constexpr const char* kMarkerName = ".ostrel-mod.sha1";
inline constexpr const char* kTempName = "ostrel-mod.jar.new";

// The jar bytes built into the executable; empty when the build carried no mod.
std::string_view embedded_mod_jar();
// SHA-1 of the embedded jar as 40 lower-case hex digits, computed once per process.
const std::string& embedded_mod_sha1();

// Makes sure ostrel-mod.jar in the (existing) folder is the embedded mod: kept when its size
// matches and its marker holds the digest, or its bytes equal the embedded jar (then only the
// marker is rewritten); otherwise written to ostrel-mod.jar.new and renamed over it. A failed
// rename still counts as success while some ostrel-mod.jar exists (a running game may hold it).
// Kind io when the jar cannot be written; kind state when this build carries no mod.
lib::Status deploy_client_mod(const fs::path& mods_folder);

// Deletes brunde-mod.jar, brunde-mod.jar.new and .brunde-mod.sha1, ignoring every failure.
void remove_brunde_mod(const fs::path& mods_folder);
// Writes the embedded jar's digest to the marker file; a failure is ignored.
void write_mod_marker(const fs::path& mods_folder);

// The placement above for a given jar and its digest (the embedded one in the product).
lib::Status deploy_mod_bytes(const fs::path& mods_folder, std::string_view jar, std::string_view sha1_hex);

}  // namespace client_mod
