// Other programs' folders as they lie on a player's PC, made under a throw-away home: the
// official launcher's .minecraft (profiles with gameDirs, options, packs, servers, worlds) and
// the HUD layout files of Lunar Client and LabyMod 4.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fakes::foreign {

namespace fs = std::filesystem;

inline void put(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// An uncompressed servers.dat whose "servers" list announces `count` compounds (with
// `element_tag` 0 the game's form of an empty list).
inline std::string servers_dat(std::uint32_t count, char element_tag = 0x0A) {
  std::string s("\x0A\x00\x00", 3);
  s += std::string("\x09\x00\x07servers", 10);
  s.push_back(element_tag);
  for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>((count >> shift) & 0xff));
  for (std::uint32_t i = 0; i < count; ++i) s += std::string("\x08\x00\x02ip\x00\x09localhost\x00", 17);
  s.push_back('\0');
  return s;
}

inline const char* const kOptions =
    "version:3955\n"
    "fov:0.25\n"
    "resourcePacks:[\"vanilla\",\"file/Faithful.zip\",\"file/Pastel\",\"file/Missing.zip\"]\n"
    "incompatibleResourcePacks:[\"file/Pastel\"]\n"
    "key_key.jump:key.keyboard.space\n"
    "lastServer:play.example.net:25565\n";

// <home>/.minecraft with two active packs (one file, one folder) and one inactive, one world,
// three servers and a hotbar; its launcher_profiles.json names `extra_game_dir` when given,
// besides an empty and a relative gameDir.
inline fs::path official_install(const fs::path& home, const fs::path& extra_game_dir = {}) {
  const fs::path dot = home / ".minecraft";
  put(dot / "options.txt", kOptions);
  put(dot / "resourcepacks" / "Faithful.zip", "zip bytes");
  put(dot / "resourcepacks" / "Pastel" / "pack.mcmeta", "{}");
  put(dot / "resourcepacks" / "Unused.zip", "zip");
  put(dot / "servers.dat", servers_dat(3));
  put(dot / "hotbar.nbt", "hotbar");
  put(dot / "saves" / "Survival" / "level.dat", "level");
  put(dot / "saves" / "Survival" / "region" / "r.0.0.mca", "region");
  std::string profiles = R"({"profiles":{"empty":{"gameDir":""},"relative":{"gameDir":"instances/rel"})";
  if (!extra_game_dir.empty()) profiles += R"(,"extra":{"gameDir":")" + extra_game_dir.string() + R"("})";
  put(dot / "launcher_profiles.json", profiles + "}}");
  return dot;
}

// Lunar Client's layout file, <home>/.lunarclient/settings/game/mods.json.
inline fs::path lunar_layout(const fs::path& home, std::string_view json) {
  fs::path f = home / ".lunarclient" / "settings" / "game" / "mods.json";
  put(f, json);
  return f;
}

// LabyMod 4's layout file in the game folder.
inline fs::path labymod_layout(const fs::path& game_dir, std::string_view json) {
  fs::path f = game_dir / "labymod-neo" / "configs" / "labymod" / "hud" / "default.json";
  put(f, json);
  return f;
}

// Five Lunar widgets: "fps", "cps" and "coords" on, "keystrokes" off, "waypoints" on without a
// counterpart among the HUD modules.
inline const char* const kLunarFive =
    R"({"fps":{"fps_enabled_bl":true,"position":"top_left","y":4},)"
    R"("cps":{"enabled":true,"position":"bottom_center","y":2},)"
    R"("coords":{"enabled":true,"position":"bottom_left","y":8},)"
    R"("keystrokes":{"enabled":false,"position":"middle_left","y":1},)"
    R"("waypoints":{"enabled":true,"position":"top_right","y":3}})";

}  // namespace fakes::foreign
