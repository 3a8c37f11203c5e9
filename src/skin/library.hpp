// The skin library: at most 60 PNG files in <data>/skins with the index library.json, whose
// order is the order the Skins view shows.
//
// Every operation holds the library's one lock from its read of the index to its write, so two
// operations at once (two imports, an import during a sync) never lose each other's change.
// The operations do file work: run them on the blocking pool.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "skin/image.hpp"
#include "util/json.hpp"

namespace skin {

inline constexpr std::size_t LIBRARY_LIMIT = 60;

struct SkinMeta {
  std::string file;
  std::string name;
  std::string variant;  // "classic" or "slim"
  std::uint64_t added = 0;  // Unix seconds

  bool operator==(const SkinMeta&) const = default;
};

// An entry as the page gets it: the index fields and the PNG as standard Base64.
struct LibrarySkin {
  SkinMeta meta;
  std::string png_base64;
};
util::json::Json library_skin_json(const LibrarySkin& s);

std::filesystem::path library_dir();
// The index; a missing, unreadable or malformed one reads as empty, entries whose file is not a
// safe name are left out.
std::vector<SkinMeta> read_library();
lib::Status write_library(const std::vector<SkinMeta>& entries);
// "classic" or "slim" (trimmed, ASCII lower-cased), else "Unknown skin model '{}'.".
lib::Result<std::string> parse_variant(std::string_view text);
// The display name for an entry: file stem, no control characters, "-" and "_" as spaces, a
// leading "skin" word dropped, single spaces, at most 48 characters, "Skin" when nothing is left.
std::string clean_skin_name(std::string_view name);

// Adds a checked PNG. A player's import (sync = false) goes first and pushes entries beyond 60
// out (their files deleted once the new index is written); the sync's adds go last and are
// refused once 60 are held.
lib::Result<LibrarySkin> add_to_library(std::string_view name, std::string_view png, std::string_view variant, bool sync);
// Every entry with its PNG; entries whose file cannot be read are dropped from the index.
std::vector<LibrarySkin> list_library();
lib::Status set_library_variant(std::string_view file, std::string_view variant);
lib::Status remove_from_library(std::string_view file);
// Each entry whose PNG decodes, with its identity, in library order.
std::vector<std::pair<SkinMeta, SkinIdentity>> library_identities();
// True for the names the adds give their files: "skin-{millis}.png", "skin-{millis}-{n}.png".
bool is_library_file_name(std::string_view name);
// At start: deletes the library's own PNG files (by name) that the index does not name, left by
// an add or a push-out that ended between its file work and its index write. Nothing happens
// when the index is missing or does not read whole. Returns how many were deleted.
std::size_t drop_unlisted_files();
// Removes the entries of these files from the index and, once it is written, their files.
// A failed write is ignored and deletes nothing.
void drop_library_entries(const std::vector<std::string>& files);

}  // namespace skin
