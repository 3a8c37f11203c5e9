/*
 * Generates publisher and Fabric documents and registers them on a fake server; most helpers also
 * return the served bytes for tests to compare against. The publisher's documents are built from
 * the inside out: a body is generated, its SHA-1 taken, the address made from that digest, and
 * only then is the document that refers to it written. The data folder is process-wide state, set
 * once by the isolating call, and the clearing call has nothing to empty before that.
 */
#include "fake_versions.hpp"

#include <cstdlib>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "sample_documents.hpp"
#include "util/digest.hpp"

namespace fakes::versions {

namespace fs = std::filesystem;

namespace {
fs::path data_home;
}

void isolate_data_folder() {
  // The data folder is fixed for the process at its first use: one temporary folder per program.
  if (!data_home.empty()) return;
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a string
  // literal.
  char pattern[] = "/tmp/ostrel-versions-XXXXXX";
  const char* dir = ::mkdtemp(pattern);
  if (!dir) std::abort();
  data_home = dir;
  ::setenv("XDG_DATA_HOME", dir, 1);
  ::setenv("HOME", dir, 1);
  // Started last, after the environment is set: setenv must not run while other threads may read
  // the environment.
  fakes::shared();
}

void clear_data_folder() {
  std::error_code ec;
  // The folder itself stays, as its path is fixed for the process. With an error code, a folder
  // that cannot be opened gives an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator(data_home, ec)) fs::remove_all(entry.path(), ec);
}

Publisher serve_publisher(Server& server, const std::vector<Version>& versions, const std::string& latest_release,
                          const std::string& latest_snapshot) {
  Publisher p;
  nlohmann::ordered_json manifest;
  // Written as given, without a check that either id is among the versions, so a test can name one
  // that is missing.
  manifest["latest"] = {{"release", latest_release}, {"snapshot", latest_snapshot}};
  manifest["versions"] = nlohmann::ordered_json::array();
  for (const Version& v : versions) {
    samples::VersionShape shape;
    shape.id = v.id;
    std::string body = samples::version_description(shape);
    std::string sha1 = util::sha1_hex(body);
    std::string path = fmt::format("/v1/packages/{}/{}.json", sha1, v.id);
    std::string url = Server::url(kMetaHost, path);
    server.serve(kMetaHost, path, Reply::ok(body, "application/json"));
    p.descriptions[v.id] = body;
    p.urls[v.id] = url;
    manifest["versions"].push_back({{"id", v.id},
                                    {"type", v.type},
                                    {"url", url},
                                    {"time", "2026-03-24T12:00:00+00:00"},
                                    {"releaseTime", "2026-03-24T12:00:00+00:00"},
                                    {"sha1", sha1},
                                    {"complianceLevel", 1}});
  }
  p.manifest_body = manifest.dump(2);
  server.serve(kMetaHost, kManifestPath, Reply::ok(p.manifest_body, "application/json"));
  return p;
}

AssetSet serve_assets(Server& server, std::size_t entries, std::size_t share_every, const std::string& id) {
  AssetSet set;
  set.id = id;
  set.entries = entries;
  std::vector<std::string> hashes;
  set.index_body = samples::asset_index(entries, share_every, [&](std::size_t n) {
    // Sizes run from 64 to 2063 bytes: n = 0 gives 64, n = 1 gives 101, n = 55 gives 64 + 2035 %
    // 2000 = 99. The seed n + 1 varies the content too.
    auto bytes = Reply::pattern(64 + (n * 37) % 2000, static_cast<std::uint32_t>(n + 1));
    std::string hash = util::sha1_hex(*bytes);
    set.objects[hash] = *bytes;
    return samples::AssetObjectInfo{hash, bytes->size()};
  });
  // Reads the map the callback filled, so it has to follow asset_index. Each digest is registered
  // once, in a folder named by its first two characters.
  for (const auto& [hash, bytes] : set.objects)
    server.serve(kAssetHost, "/" + hash.substr(0, 2) + "/" + hash, Reply::ok(bytes));
  set.index_sha1 = util::sha1_hex(set.index_body);
  std::string path = fmt::format("/v1/packages/{}/{}.json", set.index_sha1, id);
  set.index_url = Server::url(kMetaHost, path);
  server.serve(kMetaHost, path, Reply::ok(set.index_body, "application/json"));
  return set;
}

std::vector<RuntimeFile> typical_runtime_files(const platform::Identity& machine, std::size_t small_files) {
  bool windows = machine.os_name == "windows";
  std::vector<RuntimeFile> files = {
      {"bin", "directory", ""},
      {"lib", "directory", ""},
      {"lib/security", "directory", ""},
      {"legal", "directory", ""},
      {"legal/java.base", "directory", ""},
      {std::string(machine.java_program), "file", "#!/bin/sh\necho runtime\n", true},
      {windows ? "bin/java.exe" : "bin/keytool", "file", "tool", true},
      {windows ? "bin/server/jvm.dll" : "lib/server/libjvm.so", "file", std::string(300'000, 'j')},
      {"lib/modules", "file", *Reply::pattern(2'500'000, 99)},
      {"lib/security/cacerts", "file", "certs"},
      {"release", "file", "JAVA_VERSION=\"21.0.7\"\n"},
      {"legal/java.base/LICENSE", "link", ""},
  };
  // part3.properties holds key3=value9, so each small file has its own content and digest.
  for (std::size_t i = 0; i < small_files; ++i)
    files.push_back({fmt::format("lib/part{}.properties", i), "file", fmt::format("key{}=value{}\n", i, i * i)});
  return files;
}

std::string runtime_manifest_body(const std::vector<RuntimeFile>& files) {
  nlohmann::ordered_json doc;
  doc["files"] = nlohmann::ordered_json::object();
  for (const RuntimeFile& f : files) {
    nlohmann::ordered_json entry;
    entry["type"] = f.type;
    if (f.type == "file") {
      std::string sha1 = util::sha1_hex(f.content);
      std::string url = f.url.empty() ? Server::url(kDataHost, fmt::format("/v1/objects/{}/{}", sha1,
                                                                           fs::path(f.path).filename().string()))
                                      : f.url;
      // Only the raw entry describes the file's content, and serve_runtime registers the raw
      // address alone.
      entry["downloads"] = {{"lzma", {{"sha1", util::sha1_hex("lzma" + f.content)}, {"size", 3}, {"url", url + ".lzma"}}},
                            {"raw", {{"sha1", sha1}, {"size", f.content.size()}, {"url", url}}}};
      entry["executable"] = f.executable;
    } else if (f.type == "link") {
      entry["target"] = "../java.base/LICENSE";
    }
    // A path listed twice keeps the later entry.
    doc["files"][f.path] = entry;
  }
  return doc.dump();
}

Runtime serve_runtime_manifest(Server& server, const std::string& component, const std::string& platform,
                               const std::string& manifest_body) {
  Runtime rt;
  rt.component = component;
  rt.manifest_body = manifest_body;
  // The body is not parsed here, so a test can serve a broken manifest whose digest and size are
  // still right.
  rt.manifest_sha1 = util::sha1_hex(manifest_body);
  std::string path = fmt::format("/v1/packages/{}/manifest.json", rt.manifest_sha1);
  rt.manifest_url = Server::url(kMetaHost, path);
  server.serve(kMetaHost, path, Reply::ok(manifest_body, "application/json"));
  nlohmann::ordered_json entry = {
      {"availability", {{"group", 1}, {"progress", 100}}},
      {"manifest", {{"sha1", rt.manifest_sha1}, {"size", manifest_body.size()}, {"url", rt.manifest_url}}},
      {"version", {{"name", "21.0.7"}, {"released", "2025-04-15T00:00:00+00:00"}}}};
  nlohmann::ordered_json index;
  // The second platform must differ from the first, or its assignment below would replace the
  // first one's: windows-x64 gets linux, anything else gets windows-x64.
  std::string other = platform == "windows-x64" ? "linux" : "windows-x64";
  index["gamecore"] = {{component, nlohmann::ordered_json::array()}};
  index[platform] = {{"java-runtime-alpha", {entry}}, {component, {entry}}};
  index[other] = {{component, {entry}}};
  rt.index_body = index.dump(2);
  server.serve(kMetaHost, kRuntimeIndexPath, Reply::ok(rt.index_body, "application/json"));
  return rt;
}

Runtime serve_runtime(Server& server, const std::string& component, const std::string& platform,
                      std::vector<RuntimeFile> files) {
  Runtime rt = serve_runtime_manifest(server, component, platform, runtime_manifest_body(files));
  auto doc = nlohmann::json::parse(rt.manifest_body);
  for (const RuntimeFile& f : files) {
    if (f.type != "file") continue;
    // Read back from the manifest rather than rebuilt, so a file with its own url is served at
    // that host.
    std::string url = doc["files"][f.path]["downloads"]["raw"]["url"];
    constexpr std::string_view prefix = "https://";
    // The scheme is cut by length, not checked, so a custom url has to start with it. After the
    // cut, h/v1/a splits into host h and path /v1/a.
    std::string rest = url.substr(prefix.size());
    std::string host = rest.substr(0, rest.find('/'));
    server.serve(host, rest.substr(host.size()), Reply::ok(f.content));
  }
  rt.files = std::move(files);
  return rt;
}

std::string fabric_loader_list(const std::string& game_version, const std::vector<std::pair<std::string, bool>>& builds) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [version, stable] : builds) {
    // The part after the last dot: 0.16.14 gives 14. Without a dot, npos + 1 wraps to 0 and the
    // whole version is used.
    std::string build = version.substr(version.rfind('.') + 1);
    list.push_back({{"loader",
                     {{"separator", "."}, {"build", build}, {"maven", "net.fabricmc:fabric-loader:" + version},
                      {"version", version}, {"stable", stable}}},
                    {"intermediary",
                     {{"maven", "net.fabricmc:intermediary:" + game_version}, {"version", game_version}, {"stable", true}}},
                    {"launcherMeta", {{"version", 2}, {"min_java_version", 8}, {"libraries", {{"client", nlohmann::json::array()}}}}}});
  }
  return list.dump();
}

std::string fabric_profile(const std::string& game_version, const std::string& loader_version) {
  nlohmann::ordered_json p;
  p["id"] = fmt::format("fabric-loader-{}-{}", loader_version, game_version);
  p["inheritsFrom"] = game_version;
  p["releaseTime"] = "2026-03-24T12:00:00+0000";
  p["time"] = "2026-03-24T12:00:00+0000";
  p["type"] = "release";
  p["mainClass"] = "net.fabricmc.loader.impl.launch.knot.KnotClient";
  // The spaces around the class name are part of this single JVM argument, as in Fabric's own
  // profiles.
  p["arguments"] = {{"game", nlohmann::json::array()}, {"jvm", {"-DFabricMcEmu= net.minecraft.client.main.Main "}}};
  p["libraries"] = nlohmann::ordered_json::array();
  for (const char* name : {"org.ow2.asm:asm:9.8", "org.ow2.asm:asm-tree:9.8", "net.fabricmc:sponge-mixin:0.15.5+mixin.0.8.7"})
    p["libraries"].push_back({{"name", name}, {"url", "https://maven.fabricmc.net/"}});
  p["libraries"].push_back({{"name", "net.fabricmc:intermediary:" + game_version}, {"url", "https://maven.fabricmc.net/"}});
  p["libraries"].push_back({{"name", "net.fabricmc:fabric-loader:" + loader_version}, {"url", "https://maven.fabricmc.net/"}});
  return p.dump(2);
}

void serve_fabric(Server& server, const std::string& game_version, const std::string& loader_list,
                  const std::string& loader_version, const std::string& profile) {
  server.serve(kFabricMetaHost, "/v2/versions/loader/" + game_version, Reply::ok(loader_list, "application/json"));
  server.serve(kFabricMetaHost, fmt::format("/v2/versions/loader/{}/{}/profile/json", game_version, loader_version),
               Reply::ok(profile, "application/json"));
  // Parsed without exceptions: a profile that is not JSON or has no libraries is still served
  // above, just with no jars behind it.
  auto doc = nlohmann::json::parse(profile, nullptr, false);
  if (doc.is_discarded() || !doc.contains("libraries")) return;
  std::uint32_t seed = 500;
  for (const auto& lib : doc["libraries"]) {
    std::string name = lib.value("name", "");
    std::vector<std::string> parts;
    // Splits at the colons: org.ow2.asm:asm:9.8 gives three parts. An empty name still gives one
    // empty part, so the size check below skips it.
    for (std::size_t start = 0;;) {
      auto colon = name.find(':', start);
      parts.push_back(name.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
    if (parts.size() < 3) continue;
    std::string group = parts[0];
    for (char& c : group)
      if (c == '.') c = '/';
    // The example above ends up at /org/ow2/asm/asm/9.8/asm-9.8.jar. Parts after the third, such
    // as a classifier, are left out of the path, and the library's own url is not consulted.
    std::string path = fmt::format("/{}/{}/{}/{}-{}.jar", group, parts[1], parts[2], parts[1], parts[2]);
    // The seed sets both size and content, so no two jars of a profile are alike: the first has
    // 4500 bytes, the next 4501.
    auto jar = Reply::pattern(4000 + seed, seed);
    ++seed;
    server.serve(kFabricMavenHost, path, Reply::ok(*jar));
    server.serve(kFabricMavenHost, path + ".sha1", Reply::ok(util::sha1_hex(*jar), "text/plain"));
  }
}

}  // namespace fakes::versions
