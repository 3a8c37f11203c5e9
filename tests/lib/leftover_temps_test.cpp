// The start-up sweep of temp files a killed run left: the writers' own names in the folders they
// write, nothing else.
#include <gtest/gtest.h>

#include <chrono>

#include "lib/leftover_temps.hpp"
#include "paths/data_folders.hpp"
#include "paths/paths.hpp"
#include "platform/protected_data.hpp"
#include "support/home.hpp"
#include "util/fs.hpp"

namespace fs = std::filesystem;

namespace {

// Written by an earlier run: changed an hour before this one started.
void leave(const fs::path& p) {
  support::write(p, "half a copy");
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

}  // namespace

TEST(LeftoverTemps, TheWritersOwnTempsGoAndEverythingElseStays) {
  support::clear_data();
  const fs::path data = paths::data_dir(), cache = paths::cache_dir();
  const fs::path drop = paths::instances_dir() / "26.1";
  const fs::path account = drop / "accounts" / "0123456789abcdef0123456789abcdef";
  const fs::path keys = platform::protection_key_path()->parent_path();

  // Each writer's leftovers, in each folder it writes.
  const fs::path gone[] = {
      cache / ".fabric-26.1-0.19.2.json.0a1b2c3d4e5f.tmp",
      cache / ".version_manifest_v2.json.abcdef012345.tmp",
      cache / "screenshot-thumbs" / ".3f2a.jpg.00112233aabb.tmp",
      data / ".settings.json.9f8e7d6c5b4a.tmp",
      data / ".accounts.dat.0123456789ab.tmp",
      keys / ".protected-data.a1b2c3d4e5f6.tmp",
      data / "crashes" / "..crash.json.0123456789ab.tmp.ba9876543210.tmp",
      data / "skins" / ".library.json.111111111111.tmp",
      data / "player" / ".worlds-swept.json.222222222222.tmp",
      paths::assets_dir() / "indexes" / ".29.json.333333333333.tmp",
      drop / ".ostrel-instance.json.444444444444.tmp",
      drop / "mods" / ".ostrel-managed.json.555555555555.tmp",
      drop / "config" / "ostrel" / ".cosmetics.json.666666666666.tmp",
      account / ".options.txt.777777777777.tmp",
      account / "config" / ".modmenu.json.888888888888.tmp",
      account / "config" / "ostrel" / ".features.json.999999999999.tmp",
  };
  // Names like them that no writer of ours makes, and our names where we write nothing.
  const fs::path kept[] = {
      data / "settings.json",
      data / ".settings.json.tmp",
      data / "settings.json.0123456789ab.tmp",
      data / ".settings.json.0123456789AB.tmp",
      data / ".settings.json.0123456789a.tmp",
      data / ".settings.json.0123456789abc.tmp",
      data / ".settings.json.0123456789ab.tmp.old",
      data / ".settings.json.0123456789ab.temp",
      data / "..0123456789ab.tmp",
      account / "features.json.8172635.tmp",  // the in-game mod's own temp name
      account / "saves" / "World" / ".level.dat.0123456789ab.tmp",
      account / "screenshots" / ".shot.png.0123456789ab.tmp",
      data / "player" / "saves" / "World" / ".level.dat.0123456789ab.tmp",
      drop / "mods" / "sub" / ".x.jar.0123456789ab.tmp",
  };
  for (const fs::path& p : gone) leave(p);
  for (const fs::path& p : kept) leave(p);
  // A save of this run under way: newer than the start, so not a leftover.
  const fs::path in_flight = data / ".settings.json.aaaaaaaaaaaa.tmp";
  support::write(in_flight, "being written");
  // A link and a folder under a temp name, and a config folder that is a link elsewhere.
  const fs::path outside = support::home() / "outside";
  leave(outside / "target");
  leave(outside / "config" / ".features.json.bbbbbbbbbbbb.tmp");
  fs::create_symlink(outside / "target", data / ".link.json.cccccccccccc.tmp");
  fs::create_directories(data / ".folder.json.dddddddddddd.tmp");
  const fs::path other = drop / "accounts" / "fedcba9876543210fedcba9876543210";
  fs::create_directories(other);
  fs::create_symlink(outside / "config", other / "config");

  EXPECT_EQ(lib::sweep_leftover_temps(lib::process_start()), std::size(gone));
  for (const fs::path& p : gone) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(in_flight));
  EXPECT_TRUE(fs::is_symlink(data / ".link.json.cccccccccccc.tmp"));
  EXPECT_TRUE(fs::exists(outside / "target"));
  EXPECT_TRUE(fs::is_directory(data / ".folder.json.dddddddddddd.tmp"));
  EXPECT_TRUE(fs::exists(outside / "config" / ".features.json.bbbbbbbbbbbb.tmp")) << "never through a link";
  fs::remove_all(outside);
}

TEST(LeftoverTemps, OnlyTheWritersNameForm) {
  const struct {
    const char* name;
    bool own;
  } cases[] = {
      {".a.0123456789ab.tmp", true},
      {".settings.json.0123456789ab.tmp", true},
      {"..crash.json.0123456789ab.tmp.0123456789ab.tmp", true},
      {"..0123456789ab.tmp", false},
      {".settings.json.0123456789AB.tmp", false},
      {".settings.json.0123456789a.tmp", false},
      {".settings.json-0123456789ab.tmp", false},
      {"settings.json.0123456789ab.tmp", false},
      {".settings.json.0123456789ab.tmp ", false},
      {".0123456789ab.tmp", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(util::is_own_temp_name(c.name), c.own) << c.name;
}
