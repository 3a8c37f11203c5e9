/*
 * Builds version descriptions and asset indexes as JSON text from counters and a few name tables.
 * There is no random state, so the same arguments give the same bytes. version_description joins
 * fixed argument blocks, the values of its shape and one generated entry per library;
 * version_description_of_size calls it repeatedly to find the library count for a wanted length.
 * asset_index works on its own and can make several names share one object. Digests that no caller
 * supplies come from fake_sha1.
 */
#include "sample_documents.hpp"

#include <cstdio>
#include <vector>

namespace samples {

std::string fake_sha1(std::uint64_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out(40, '0');
  // The added constant keeps counter 0 from starting at zero, a state the steps below could never
  // leave: it would give forty zeros. Unsigned overflow simply wraps here.
  std::uint64_t x = n * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  for (std::size_t i = 0; i < 40; ++i) {
    // A product carries bits upwards only, and the digit is taken from the lowest four, so the
    // shifts before and after it bring high bits back down.
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    out[i] = digits[x & 15];
  }
  return out;
}

namespace {

const char* const kGroups[] = {"com.mojang", "org.lwjgl", "io.netty", "com.google.guava", "org.apache.logging.log4j",
                               "it.unimi.dsi", "net.java.dev.jna", "org.joml", "com.ibm.icu", "commons-io"};
const char* const kArtifacts[] = {"blocklist", "brigadier", "datafixerupper", "logging", "text2speech", "lwjgl",
                                  "lwjgl-glfw", "lwjgl-openal", "netty-buffer", "netty-codec", "guava", "fastutil",
                                  "jna-platform", "joml", "icu4j", "log4j-core", "log4j-api", "jtracy", "authlib"};

// Everything follows from the index. Entry 2, for example, is
// `io.netty:blocklist:3.2.2:natives-windows`, stored under io/netty/blocklist/3.2.2/ and allowed
// on windows only. The entry ends without a comma or line break, which the caller adds between
// entries.
std::string library(std::size_t i) {
  std::string group = kGroups[i % std::size(kGroups)];
  // Groups and artifacts repeat, so from entry 19 on the index joins the name (entry 19 is
  // `lwjgl-glfw-19`) and keeps the coordinates distinct.
  std::string artifact = kArtifacts[(i / 3) % std::size(kArtifacts)] + std::string(i >= std::size(kArtifacts) ? "-" + std::to_string(i) : "");
  std::string version = std::to_string(1 + i % 4) + "." + std::to_string(i % 13) + "." + std::to_string(i % 7);
  std::string group_path = group;
  for (char& c : group_path)
    if (c == '.') c = '/';
  // Every third library is a native build for one system, with a rule for it.
  const char* natives[] = {"natives-windows", "natives-linux", "natives-macos"};
  // Must stay in step with the list above, as both are read at (i / 3) % 3. Rules call the third
  // system `osx`, while its classifier says `macos`.
  const char* systems[] = {"windows", "linux", "osx"};
  bool native = i % 3 == 2;
  std::string classifier = native ? natives[(i / 3) % 3] : "";
  std::string file = artifact + "-" + version + (native ? "-" + classifier : "") + ".jar";
  std::string path = group_path + "/" + artifact + "/" + version + "/" + file;
  std::string name = group + ":" + artifact + ":" + version + (native ? ":" + classifier : "");
  std::string out = "    {\n      \"downloads\": {\n        \"artifact\": {\n";
  out += "          \"path\": \"" + path + "\",\n";
  // Counting from 1000 stays clear of the small fixed counters, 7 to 11, used for the other
  // digests of a version description.
  out += "          \"sha1\": \"" + fake_sha1(1000 + i) + "\",\n";
  out += "          \"size\": " + std::to_string(20'000 + (i * 7919) % 900'000) + ",\n";
  out += "          \"url\": \"https://libraries.minecraft.net/" + path + "\"\n";
  out += "        }\n      },\n";
  out += "      \"name\": \"" + name + "\"";
  if (native) {
    out += ",\n      \"rules\": [\n        {\n          \"action\": \"allow\",\n          \"os\": {\n";
    out += std::string("            \"name\": \"") + systems[(i / 3) % 3] + "\"\n          }\n        }\n      ]";
  }
  out += "\n    }";
  return out;
}

// A fragment, not valid JSON alone: version_description writes the opening bracket and this text
// brings the closing one. The entries cover plain text, conditional single values and conditional
// lists, with conditions on features. The sequence of a closing parenthesis and a quote must not
// occur inside, since it would end the raw string.
const char* const kGameArguments = R"(
      "--username",
      "${auth_player_name}",
      "--version",
      "${version_name}",
      "--gameDir",
      "${game_directory}",
      "--assetsDir",
      "${assets_root}",
      "--assetIndex",
      "${assets_index_name}",
      "--uuid",
      "${auth_uuid}",
      "--accessToken",
      "${auth_access_token}",
      "--clientId",
      "${clientid}",
      "--xuid",
      "${auth_xuid}",
      "--versionType",
      "${version_type}",
      {
        "rules": [
          {
            "action": "allow",
            "features": {
              "is_demo_user": true
            }
          }
        ],
        "value": "--demo"
      },
      {
        "rules": [
          {
            "action": "allow",
            "features": {
              "has_custom_resolution": true
            }
          }
        ],
        "value": [
          "--width",
          "${resolution_width}",
          "--height",
          "${resolution_height}"
        ]
      },
      {
        "rules": [
          {
            "action": "allow",
            "features": {
              "has_quick_plays_support": true
            }
          }
        ],
        "value": [
          "--quickPlayPath",
          "${quickPlayPath}"
        ]
      },
      {
        "rules": [
          {
            "action": "allow",
            "features": {
              "is_quick_play_singleplayer": true
            }
          }
        ],
        "value": [
          "--quickPlaySingleplayer",
          "${quickPlaySingleplayer}"
        ]
      }
    ])";

// Opened and closed like the game list; its conditions are on the system name and architecture
// instead of features.
const char* const kJvmArguments = R"(
      {
        "rules": [
          {
            "action": "allow",
            "os": {
              "name": "osx"
            }
          }
        ],
        "value": [
          "-XstartOnFirstThread"
        ]
      },
      {
        "rules": [
          {
            "action": "allow",
            "os": {
              "name": "windows"
            }
          }
        ],
        "value": "-XX:HeapDumpPath=MojangTricksIntelDriversForPerformance_javaw.exe_minecraft.exe.heapdump"
      },
      {
        "rules": [
          {
            "action": "allow",
            "os": {
              "arch": "x86"
            }
          }
        ],
        "value": "-Xss1M"
      },
      "-Djava.library.path=${natives_directory}",
      "-Djna.tmpdir=${natives_directory}",
      "-Dorg.lwjgl.system.SharedLibraryExtractPath=${natives_directory}",
      "-Dio.netty.native.workdir=${natives_directory}",
      "-Dminecraft.launcher.brand=${launcher_name}",
      "-Dminecraft.launcher.version=${launcher_version}",
      "-cp",
      "${classpath}"
    ])";

}  // namespace

// The shape's values are inserted without escaping, so they must not contain quotes or
// backslashes. Zero libraries leave an empty list.
std::string version_description(const VersionShape& s) {
  std::string out = "{\n  \"arguments\": {\n    \"game\": [";
  out += kGameArguments;
  out += ",\n    \"jvm\": [";
  out += kJvmArguments;
  out += "\n  },\n";
  out += "  \"assetIndex\": {\n    \"id\": \"" + s.asset_index_id + "\",\n    \"sha1\": \"" + s.asset_index_sha1 +
         "\",\n    \"size\": 460000,\n    \"totalSize\": 820000000,\n    \"url\": \"" + s.asset_index_url + "\"\n  },\n";
  out += "  \"assets\": \"" + s.asset_index_id + "\",\n  \"complianceLevel\": 1,\n";
  out += "  \"downloads\": {\n    \"client\": {\n      \"sha1\": \"" + s.client_sha1 + "\",\n      \"size\": " +
         std::to_string(s.client_size) + ",\n      \"url\": \"" + s.client_url + "\"\n    },\n";
  // The same counter gives the digest and the URL's folder, so the two agree; the server and
  // logging files do likewise with 10 and 11.
  out += "    \"client_mappings\": {\n      \"sha1\": \"" + fake_sha1(9) +
         "\",\n      \"size\": 10000000,\n      \"url\": \"https://piston-data.mojang.com/v1/objects/" + fake_sha1(9) +
         "/client.txt\"\n    },\n";
  out += "    \"server\": {\n      \"sha1\": \"" + fake_sha1(10) +
         "\",\n      \"size\": 57000000,\n      \"url\": \"https://piston-data.mojang.com/v1/objects/" + fake_sha1(10) +
         "/server.jar\"\n    }\n  },\n";
  out += "  \"id\": \"" + s.id + "\",\n";
  out += "  \"javaVersion\": {\n    \"component\": \"" + s.java_component + "\",\n    \"majorVersion\": 21\n  },\n";
  out += "  \"libraries\": [\n";
  for (std::size_t i = 0; i < s.libraries; ++i) {
    if (i) out += ",\n";
    out += library(i);
  }
  out += "\n  ],\n";
  out += "  \"logging\": {\n    \"client\": {\n      \"argument\": \"-Dlog4j.configurationFile=${path}\",\n";
  out += "      \"file\": {\n        \"id\": \"" + s.logging_id + "\",\n        \"sha1\": \"" + fake_sha1(11) +
         "\",\n        \"size\": 888,\n        \"url\": \"https://piston-data.mojang.com/v1/objects/" + fake_sha1(11) +
         "/" + s.logging_id + "\"\n      },\n      \"type\": \"log4j2-xml\"\n    }\n  },\n";
  out += "  \"mainClass\": \"net.minecraft.client.main.Main\",\n  \"minimumLauncherVersion\": 21,\n";
  out += "  \"releaseTime\": \"2026-03-24T12:00:00+00:00\",\n  \"time\": \"2026-03-24T12:00:00+00:00\",\n";
  out += "  \"type\": \"release\"\n}\n";
  return out;
}

std::string version_description_of_size(std::size_t bytes) {
  // The most libraries that keep the document within `bytes`.
  VersionShape shape;
  // A library entry takes more than 200 characters, so `high` libraries are too many from the
  // start, and the search keeps it that way while `low` is the largest count found to fit. For
  // 1,000,000 bytes it begins with 0 and 5001 and tries 2500 first. Zero is not tested: if even
  // the bare document is longer than `bytes`, that document is returned.
  std::size_t low = 0, high = bytes / 200 + 1;
  while (low + 1 < high) {
    shape.libraries = (low + high) / 2;
    if (version_description(shape).size() <= bytes) low = shape.libraries;
    else high = shape.libraries;
  }
  // The shape still holds the last count tried, which may have been too large.
  shape.libraries = low;
  return version_description(shape);
}

std::string asset_index(std::size_t objects, std::size_t share_every,
                        const std::function<AssetObjectInfo(std::size_t)>& object) {
  static const char* const folders[] = {"minecraft/sounds/ambient/cave/", "minecraft/sounds/block/stone/",
                                        "minecraft/lang/", "minecraft/textures/entity/", "minecraft/sounds/mob/",
                                        "icons/", "minecraft/sounds/music/game/"};
  std::string out = "{\"objects\": {";
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < objects; ++i) {
    // With share_every 3, entries 0 and 1 get objects 0 and 1, entry 2 reuses 62 % 2 = 0, and
    // entry 3 gets object 2. Testing share_every first avoids a remainder by zero, and so does
    // `distinct > 0`, which makes the first entry a new object even when share_every is 1.
    std::size_t n = (share_every && i % share_every == share_every - 1 && distinct > 0) ? (i * 31) % distinct : distinct++;
    // Asked again for each reuse, so `object` must return the same hash and size whenever it gets
    // the same number.
    AssetObjectInfo info = object ? object(n) : AssetObjectInfo{fake_sha1(50'000 + n), 200 + (n * 7919) % 60'000};
    if (i) out += ", ";
    char name[160];
    // The index in the name keeps the keys unique. There are seven folders, so i % 7 == 2 picks
    // exactly the entries in minecraft/lang/, such as `minecraft/lang/entry_2.json`.
    std::snprintf(name, sizeof name, "%s%s%zu.%s", folders[i % std::size(folders)], i % 2 ? "sound_" : "entry_", i,
                  i % 7 == 2 ? "json" : "ogg");
    out += "\"";
    out += name;
    out += "\": {\"hash\": \"" + info.hash + "\", \"size\": " + std::to_string(info.size) + "}";
  }
  out += "}}";
  return out;
}

}  // namespace samples
