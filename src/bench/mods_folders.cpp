/*
 * Prepares the mods folders that benchmark profiles run with, leaving the player's own mods folder
 * as it is. One profile gets just the measuring mod and Fabric API; the gauntlet gets the player's
 * jars plus a fixed set of pinned ones. For the gauntlet, the list from gauntlet_downloads has to
 * be fetched into the jar cache before gauntlet_mods is called with that same cache. Each folder
 * is emptied and rebuilt on every call, so nothing from an earlier run stays behind.
 */
#include "bench/mods_folders.hpp"

#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "core/user_error.hpp"
#include "paths/safe_name.hpp"
#include "util/fs.hpp"
#include "util/text.hpp"

namespace bench {

namespace fs = std::filesystem;

// The digests are data: they are filled from the published files, and until then the gauntlet
// refuses to run instead of failing on a digest mismatch after a download.
const std::array<GauntletPin, 4> gauntlet_pins = {{
    {"distanthorizons", "DistantHorizons-3.2.0-b-26.2-fabric-neoforge.jar",
     "https://cdn.modrinth.com/data/uCdwusMi/versions/gBf0SaV1/DistantHorizons-3.2.0-b-26.2-fabric-neoforge.jar", "",
     29'705'395},
    {"tectonic", "tectonic-3.0.26-fabric-26.2.jar",
     "https://cdn.modrinth.com/data/lWDHr9jE/versions/rc4JXlpP/tectonic-3.0.26-fabric-26.2.jar", "", 461'405},
    {"terralith", "Terralith_26.2_v2.6.4.jar",
     "https://cdn.modrinth.com/data/8oi3bsk5/versions/OxfI2n80/Terralith_26.2_v2.6.4.jar", "", 2'974'843},
    {"lithostitched", "lithostitched-1.8.0+beta3-fabric-26.2.jar",
     "https://cdn.modrinth.com/data/XaDC71GB/versions/V3XWhM8r/lithostitched-1.8.0+beta3-fabric-26.2.jar", "",
     988'009},
}};

namespace {

// The closing slash matters: without it, a longer host name beginning with the same characters
// would pass the prefix test.
constexpr std::string_view cdn_origin = "https://cdn.modrinth.com/";
constexpr const char* staging_failed = "Couldn't put the gauntlet's mods in place \u2014 nothing was measured.";

// Deletes everything under dir before creating it again, so it must only be given folders that
// this code fills itself. Where the old entries were hard links, just the links go and the
// original jars stay.
lib::Status remake(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec)) {
    fs::remove_all(dir, ec);
    if (ec) return lib::fail(util::io_error(ec));
  }
  fs::create_directories(dir, ec);
  if (ec) return lib::fail(util::io_error(ec));
  return {};
}

// A hard link where one can be made, else a copy; the copy's error when neither works.
std::error_code place(const fs::path& from, const fs::path& to) {
  // Linking fails across file systems, for example, and the copy then takes over. A linked jar
  // shares its contents with the source, so a staged file must not be edited in place.
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) return {};
  ec.clear();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return ec;
}

// A SHA-512 digest has 512 bits at four per hex digit, hence 128 characters. Upper-case digits are
// refused, which leaves a digest just one spelling.
bool is_hex_digest(std::string_view d) {
  if (d.size() != 128) return false;
  for (char c : d)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

// Describes the downloads without starting any. A single pin that fails a check refuses the whole
// list, so the set is never fetched in part.
lib::Result<std::vector<PinDownload>> gauntlet_downloads(const fs::path& jar_cache) {
  std::vector<PinDownload> out;
  for (const auto& p : gauntlet_pins) {
    // Checked before the name is joined to the cache folder, so the target path can't lead out of
    // it.
    if (!paths::is_safe_name(p.file))
      return lib::fail(lib::CommandError::state(fmt::format("gauntlet pin {} has an unusable file name: {}", p.slug, p.file)));
    if (p.url.size() < cdn_origin.size() || !p.url.starts_with(cdn_origin))
      return lib::fail(lib::CommandError::state(fmt::format("refusing gauntlet download from untrusted host: {}", p.url)));
    if (!is_hex_digest(p.sha512))
      return lib::fail(lib::CommandError::state(fmt::format(
          "The gauntlet profile isn't available in this build yet \u2014 the checksum of its pinned {} download "
          "hasn't been filled in, so it can't be checked. Pick another mods profile.",
          p.slug)));
    out.push_back({std::string(p.url), jar_cache / std::string(p.file), std::string(p.sha512), p.size});
  }
  return out;
}

// Copies every jar named fabric-api-*.jar along with the measuring mod and passes over the rest.
// The names are matched with case, and the result is an error unless both kinds were found.
lib::Result<fs::path> vanilla_plus_mods(const fs::path& instance_dir) {
  fs::path mods = instance_dir / "mods", out = instance_dir / "bench-mods-vanilla";
  OSTREL_CHECK(remake(out));
  bool own = false, api = false;
  std::error_code ec;
  fs::directory_iterator it(mods, ec), end;
  if (ec) return lib::fail(util::io_error(ec));
  for (; it != end; it.increment(ec)) {
    if (ec) return lib::fail(util::io_error(ec));
    std::string name = util::lossy_utf8(it->path().filename().string());
    bool is_own = name == "ostrel-mod.jar";
    bool is_api = name.starts_with("fabric-api-") && name.ends_with(".jar");
    if (!is_own && !is_api) continue;
    // A separate error code keeps the result of the copy apart from that of the directory walk.
    std::error_code e;
    fs::copy_file(it->path(), out / name, fs::copy_options::overwrite_existing, e);
    if (e) return lib::fail(util::io_error(e));
    own = own || is_own;
    api = api || is_api;
  }
  // A failed step turns the iterator into the end iterator, so the loop stops as if it were done.
  // This check is what tells a broken walk from a finished one.
  if (ec) return lib::fail(util::io_error(ec));
  if (!own || !api)
    return lib::fail(
        lib::CommandError::state("vanilla_plus_bench needs ostrel-mod.jar and a fabric-api jar in the instance mods dir"));
  return out;
}

// Stages the player's jars first and the pinned ones after them. An error can leave the folder
// half filled, so its path is usable only from a successful result; the next call clears it
// anyway.
lib::Result<fs::path> gauntlet_mods(const fs::path& instance_dir, const fs::path& jar_cache, const fs::path& gauntlet_dir) {
  // Lower-case because they are compared with the lowered file name: "Tectonic-3.jar" is left out.
  // Four of them make room for the pinned versions, which would otherwise sit beside a second copy
  // of the same mod; voxy has no pin and stays out altogether.
  static constexpr std::string_view left_out_prefixes[] = {"distanthorizons", "tectonic", "terralith", "lithostitched",
                                                           "voxy"};
  OSTREL_CHECK(remake(gauntlet_dir));
  std::size_t placed = 0;
  bool own = false;
  std::vector<std::string> left_out;
  std::error_code ec;
  fs::directory_iterator it(instance_dir / "mods", ec), end;
  if (ec) return lib::fail(util::io_error(ec));
  for (; it != end; it.increment(ec)) {
    if (ec) return lib::fail(util::io_error(ec));
    std::string name = util::lossy_utf8(it->path().filename().string());
    std::string lower = util::ascii_lower(name);
    // Other entries, such as a jar renamed to end in ".disabled", are neither staged nor counted
    // as left out.
    if (!lower.ends_with(".jar")) continue;
    bool skip = false;
    for (auto p : left_out_prefixes) skip = skip || lower.starts_with(p);
    if (skip) {
      left_out.push_back(name);
      continue;
    }
    if (auto e = place(it->path(), gauntlet_dir / name))
      return lib::fail(util::user_error(staging_failed, fmt::format("stage {}", name), e.message()));
    ++placed;
    own = own || name == "ostrel-mod.jar";
  }
  if (ec) return lib::fail(util::io_error(ec));
  if (!own)
    return lib::fail(lib::CommandError::state(
        "The gauntlet profile needs Ostrel's own mod in the instance \u2014 that mod is what does the measuring."));
  // A pin missing from the cache is an error rather than a gap, because a run without it would
  // measure a different scene.
  for (const auto& p : gauntlet_pins) {
    fs::path cached = jar_cache / std::string(p.file);
    std::error_code e;
    if (!fs::exists(cached, e))
      return lib::fail(util::user_error(fmt::format("The gauntlet profile hasn't downloaded {} yet.", p.slug),
                                        "gauntlet jar cache",
                                        fmt::format("{} missing from {}", p.file, jar_cache.string())));
    if (auto err = place(cached, gauntlet_dir / std::string(p.file)))
      return lib::fail(util::user_error(staging_failed, fmt::format("stage {}", p.file), err.message()));
  }
  // The joined string is a temporary that lives until the end of the full call, so its c_str()
  // stays valid while fprintf reads it.
  std::fprintf(stderr, "ostrel bench: gauntlet mods folder \u2014 %zu jars from the stack + %zu pinned, %zu left out (%s)\n",
               placed, gauntlet_pins.size(), left_out.size(),
               left_out.empty() ? "none" : fmt::format("{}", fmt::join(left_out, ", ")).c_str());
  return gauntlet_dir;
}

}  // namespace bench
