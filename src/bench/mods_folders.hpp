// The two mods folders of their own a benchmark side may run with: vanilla-plus (only the
// in-game mod and Fabric API) and the gauntlet (the player's stack plus four pinned mods).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace bench {

struct GauntletPin {
  std::string_view slug;
  std::string_view file;
  std::string_view url;
  std::string_view sha512;  // lower-case hex; empty while the published digest is not known here
  std::uint64_t size;
};

extern const std::array<GauntletPin, 4> gauntlet_pins;

// One checked download of the jar cache.
struct PinDownload {
  std::string url;
  std::filesystem::path destination;
  std::string sha512;
  std::uint64_t size;
};

// The pins as downloads into `jar_cache`, checked before anything is fetched: a safe file name, an
// address on the Modrinth CDN, and a digest to check the file against.
lib::Result<std::vector<PinDownload>> gauntlet_downloads(const std::filesystem::path& jar_cache);

// <instance>/bench-mods-vanilla made afresh with ostrel-mod.jar and the Fabric API jars.
lib::Result<std::filesystem::path> vanilla_plus_mods(const std::filesystem::path& instance_dir);

// `gauntlet_dir` made afresh: the stack's jars (the four pinned mods and Voxy left out) and the
// pinned jars from `jar_cache`, each a hard link where one can be made, else a copy.
lib::Result<std::filesystem::path> gauntlet_mods(const std::filesystem::path& instance_dir,
                                                 const std::filesystem::path& jar_cache,
                                                 const std::filesystem::path& gauntlet_dir);

}  // namespace bench
