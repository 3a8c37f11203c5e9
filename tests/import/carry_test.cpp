#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/home.hpp"
#include "import/carry.hpp"

namespace fs = std::filesystem;
using support::read;
using support::write;

namespace {

struct Instances {
  fs::path dir;
  explicit Instances(const std::string& name) : dir(support::home() / name) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Instances() { fs::remove_all(dir); }
  fs::path add(const std::string& drop) {
    write(dir / drop / "ostrel-instance.json", "{}");
    return dir / drop;
  }
};

void set_age(const fs::path& p, int hours) {
  static const auto base = fs::file_time_type::clock::now();
  fs::last_write_time(p, base - std::chrono::hours(hours));
}

}  // namespace

TEST(SettingsCarryOver, MergeKeepsFixedKeysAndFiltersPacks) {
  const std::string instance = "version:3955\nfov:0.0\nresourcePacks:[\"vanilla\",\"file/Old.zip\"]\nno colon here\n";
  const std::string source =
      "version:4000\nfov:0.5\ngamma:1.0\nresourcePacks:[\"vanilla\",\"file/New.zip\",\"file/Gone.zip\"]\n"
      "preferredGraphicsBackend:\"vulkan\"\n";
  EXPECT_EQ(import::merge_options(instance, source, {"New.zip", "Old.zip"}),
            "version:3955\r\nfov:0.5\r\nresourcePacks:[\"vanilla\",\"file/New.zip\"]\r\nno colon here\r\ngamma:1.0\r\n");
  // A twice-given source key is added once with its last value; an instance key given twice
  // keeps both lines.
  EXPECT_EQ(import::merge_options("a:1\na:2\n", "b:1\na:9\nb:2\nc:x:y", {}), "a:9\r\na:9\r\nb:2\r\nc:x:y\r\n");
  EXPECT_EQ(import::merge_options("", "version:1\n", {}), "\r\n");
}

TEST(SettingsCarryOver, OptionHelpers) {
  struct Legacy {
    const char* text;
    bool legacy;
  };
  const Legacy legacy[] = {
      {"version:1\nkey_key.jump:key.keyboard.space", false},
      {"version:1\nkey_key.jump:57", true},
      {"key_key.jump:key.keyboard.space", true},
      {"version:1\nkey_x:key", true},
  };
  for (const Legacy& c : legacy) EXPECT_EQ(import::is_legacy_options(c.text), c.legacy) << c.text;
  EXPECT_EQ(import::enabled_file_packs("resourcePacks: [\"vanilla\",\"file/A.zip\",\"file/B\"] \n"),
            (std::vector<std::string>{"A.zip", "B"}));
  EXPECT_TRUE(import::enabled_file_packs("resourcePacks:[\"file/A.zip\"]x\nresourcePacks:[\"file/B\"]").empty());
  EXPECT_EQ(import::filter_pack_list("[\"vanilla\",\"file/A\",\"file/B\",\"file/A\"]", {"A"}),
            "[\"vanilla\",\"file/A\",\"file/A\"]");
  EXPECT_EQ(import::filter_pack_list("[\"file/A\"]", {}), "[]");
  EXPECT_EQ(import::filter_pack_list("{\"not\":1}", {"A"}), "[]");
  EXPECT_EQ(import::filter_pack_list("[\"q\\\"\\u0001\"]", {}), "[\"q\\\"\\u0001\"]");
}

TEST(SettingsCarryOver, FirstFillFromTheNewestInstance) {
  Instances in("carry-first");
  const fs::path older = in.add("26.1"), newer = in.add("26.2"), target = in.add("26.3");
  write(older / "options.txt", "older");
  write(newer / "options.txt", "version:1\nnewer");
  write(newer / "servers.dat", "servers");
  write(newer / "config" / "a.json", "a");
  write(in.dir / "no-record" / "options.txt", "never a source");
  set_age(older / "options.txt", 3);
  set_age(newer / "options.txt", 2);
  set_age(in.dir / "no-record" / "options.txt", 0);
  import::copy_game_settings(in.dir, "26.3", target);
  EXPECT_EQ(read(target / "options.txt"), "version:1\nnewer");
  EXPECT_EQ(fs::last_write_time(target / "options.txt"), fs::last_write_time(newer / "options.txt"));
  EXPECT_EQ(read(target / "servers.dat"), "servers");
  EXPECT_EQ(read(target / "config" / "a.json"), "a");
  EXPECT_FALSE(fs::exists(target / "hotbar.nbt"));

  // Now as old as the source: no merge, but a newer servers.dat and config file still follow,
  // and an older config file does not.
  write(newer / "options.txt", "version:1\nchanged");
  set_age(newer / "options.txt", 2);
  write(newer / "servers.dat", "servers 2");
  write(newer / "config" / "a.json", "a2");
  write(target / "config" / "b.json", "mine");
  write(newer / "config" / "b.json", "older");
  set_age(newer / "config" / "b.json", 5);
  set_age(target / "servers.dat", 4);
  set_age(target / "config" / "a.json", 4);
  import::copy_game_settings(in.dir, "26.3", target);
  EXPECT_EQ(read(target / "options.txt"), "version:1\nnewer");
  EXPECT_EQ(read(target / "servers.dat"), "servers 2");
  EXPECT_EQ(read(target / "config" / "a.json"), "a2");
  EXPECT_EQ(read(target / "config" / "b.json"), "mine");
}

TEST(SettingsCarryOver, UpdateMergesAndCopiesEnabledPacks) {
  Instances in("carry-update");
  const fs::path source = in.add("26.1"), target = in.add("26.2");
  write(source / "options.txt", "version:1\nresourcePacks:[\"file/New.zip\",\"file/Linked\",\"file/Gone.zip\"]\n");
  write(source / "resourcepacks" / "New.zip", "pack");
  write(in.dir / "elsewhere" / "pack.mcmeta", "x");
  fs::create_directory_symlink(in.dir / "elsewhere", source / "resourcepacks" / "Linked");
  write(target / "options.txt", "version:1\nresourcePacks:[]\n");
  set_age(target / "options.txt", 5);
  set_age(source / "options.txt", 1);
  import::copy_game_settings(in.dir, "26.2", target);
  EXPECT_EQ(read(target / "resourcepacks" / "New.zip"), "pack");
  EXPECT_FALSE(fs::exists(fs::symlink_status(target / "resourcepacks" / "Linked")));
  EXPECT_EQ(read(target / "options.txt"), "version:1\r\nresourcePacks:[\"file/New.zip\"]\r\n");

  // A legacy source is not merged.
  write(source / "options.txt", "key_key.jump:57\n");
  write(target / "options.txt", "version:1\n");
  set_age(target / "options.txt", 5);
  set_age(source / "options.txt", 1);
  import::copy_game_settings(in.dir, "26.2", target);
  EXPECT_EQ(read(target / "options.txt"), "version:1\n");
}
