/*
 * Registers with a fake server the replies for one game version, working from the leaves up: a
 * body is served first, then its hash and size go into the document that names it, ending with the
 * version manifest. A body must therefore be final before it is hashed. The values a test compares
 * against, such as the client hash, the class path order and the catalogue, are gathered in the
 * returned ServedDrop. An empty string in Options keeps the built-in content.
 */
#include "drop_fixture.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "fake_versions.hpp"
#include "fixtures/mods/mod_jars.hpp"
#include "platform/identity.hpp"
#include "util/digest.hpp"

namespace drop_fixture {

namespace {

using fakes::Reply;
using fakes::Server;
using nlohmann::ordered_json;
namespace fv = fakes::versions;

// Serves the bytes and describes them in one step, so hash, size and URL agree with what a
// download receives. The rel argument is used only when with_path_key is set.
ordered_json artifact(Server& server, const std::string& host, const std::string& path, const std::string& bytes,
                      bool with_path_key, const std::string& rel = {}) {
  server.serve(host, path, Reply::ok(bytes));
  ordered_json a = {{"sha1", util::sha1_hex(bytes)}, {"size", bytes.size()}, {"url", Server::url(host, path)}};
  if (with_path_key) a["path"] = rel;
  return a;
}

}  // namespace

ServedDrop serve_drop(Server& server, const Options& options) {
  ServedDrop out;
  const std::string drop = kDrop;
  fv::AssetSet assets = fv::serve_assets(server, 40, 7);
  // A 0-byte object beside the generated ones.
  {
    // serve_assets has already served its index, so this block adds the object to a parsed copy
    // and publishes the result as a new index.
    nlohmann::json index = nlohmann::json::parse(assets.index_body);
    const std::string empty_hash = util::sha1_hex("");
    index["objects"]["minecraft/empty.txt"] = {{"hash", empty_hash}, {"size", 0}};
    // An object's path is the first two hex digits of its hash as a folder, then the whole hash.
    server.serve(fv::kAssetHost, "/" + empty_hash.substr(0, 2) + "/" + empty_hash, Reply::ok(""));
    // The extra entry changes the index's bytes, so body, hash and URL are renewed in this order;
    // the URL contains the hash. The assetIndex entry below reads these updated fields.
    assets.index_body = index.dump();
    assets.index_sha1 = util::sha1_hex(assets.index_body);
    const std::string path = fmt::format("/v1/packages/{}/29.json", assets.index_sha1);
    assets.index_url = Server::url(fv::kMetaHost, path);
    server.serve(fv::kMetaHost, path, Reply::ok(assets.index_body, "application/json"));
  }

  ordered_json game_args = ordered_json::array({"--username", "${auth_player_name}",
                                                {{"rules", {{{"action", "allow"}, {"features", {{"is_demo_user", true}}}}}},
                                                 {"value", "--demo"}}});
  for (const auto& a : options.extra_game_args) game_args.push_back(a);
  ordered_json v;
  // The osx rule gives its value as an array, while the demo rule above gives a single string, so
  // a reader of the arguments meets both forms.
  v["arguments"] = {
      {"game", game_args},
      {"jvm", ordered_json::array({{{"rules", {{{"action", "allow"}, {"os", {{"name", "osx"}}}}}},
                                    {"value", ordered_json::array({"-XstartOnFirstThread"})}},
                                   "-Djava.library.path=${natives_directory}", "-cp", "${classpath}"})}};
  v["assetIndex"] = {{"id", "29"}, {"sha1", assets.index_sha1}, {"size", assets.index_body.size()},
                     {"totalSize", 1000}, {"url", assets.index_url}};
  v["assets"] = "29";
  // Without a supplied jar the client is 4096 bytes of 'c', which is enough for download and hash
  // checks but is not a readable jar.
  const std::string client = options.client_jar.empty() ? std::string(4096, 'c') : options.client_jar;
  out.client_sha1 = util::sha1_hex(client);
  v["downloads"] = {{"client", artifact(server, fv::kDataHost, "/v1/objects/client/client.jar", client, false)}};
  v["id"] = drop;
  v["javaVersion"] = {{"component", "java-runtime-delta"}, {"majorVersion", 21}};
  ordered_json libs = ordered_json::array();
  // Serving the jar is a side effect of building the entry. The same rel becomes both the URL
  // path, after a slash, and the "path" key.
  auto lib = [&](const std::string& name, const std::string& rel, const std::string& bytes) {
    return ordered_json{{"downloads", {{"artifact", artifact(server, "libraries.minecraft.net", "/" + rel, bytes, true, rel)}}},
                        {"name", name}};
  };
  libs.push_back(lib("com.example:alpha:1.0", "com/example/alpha/1.0/alpha-1.0.jar", "alpha"));
  // The jar is served on every platform, but the rule allows the library on osx only, and the
  // expected class path below leaves it out.
  ordered_json mac = lib("com.example:mac-only:1.0", "com/example/mac-only/1.0/mac-only-1.0.jar", "mac");
  mac["rules"] = {{{"action", "allow"}, {"os", {{"name", "osx"}}}}};
  libs.push_back(mac);
  libs.push_back(lib("com.example:beta:2.0", "com/example/beta/2.0/beta-2.0.jar", "beta"));
  libs.push_back(lib("com.example:alpha:1.0", "com/example/alpha/1.0/alpha-1.0.jar", "alpha"));  // listed twice
  // With no "downloads" key there is nothing to fetch, so this entry adds nothing to the class
  // path.
  libs.push_back({{"name", "com.example:no-artifact:1.0"}});
  v["libraries"] = libs;
  // Follows the order of the libraries array without mac-only and no-artifact. Alpha stays in
  // twice, first and last, because the duplicate is not folded away.
  out.game_libraries = {"com/example/alpha/1.0/alpha-1.0.jar", "com/example/beta/2.0/beta-2.0.jar",
                        "com/example/alpha/1.0/alpha-1.0.jar"};
  const std::string log_xml = "<Configuration/>";
  ordered_json log_file = artifact(server, fv::kMetaHost, "/v1/objects/log/client-1.21.2.xml", log_xml, false);
  log_file["id"] = "client-1.21.2.xml";
  v["logging"] = {{"client", {{"argument", "-Dlog4j.configurationFile=${path}"}, {"file", log_file}, {"type", "log4j2-xml"}}}};
  v["mainClass"] = "net.minecraft.client.main.Main";
  v["type"] = "release";
  // The description must be complete here: this exact text is hashed, and the hash goes into both
  // its URL and its manifest entry.
  const std::string body = v.dump(2);
  const std::string sha1 = util::sha1_hex(body);
  const std::string vpath = fmt::format("/v1/packages/{}/{}.json", sha1, drop);
  server.serve(fv::kMetaHost, vpath, Reply::ok(body, "application/json"));
  ordered_json manifest = {{"latest", {{"release", drop}, {"snapshot", drop}}},
                           {"versions", {{{"id", drop}, {"type", "release"}, {"url", Server::url(fv::kMetaHost, vpath)},
                                          {"time", "2026-03-24T12:00:00+00:00"},
                                          {"releaseTime", "2026-03-24T12:00:00+00:00"}, {"sha1", sha1},
                                          {"complianceLevel", 1}}}}};
  server.serve(fv::kMetaHost, fv::kManifestPath, Reply::ok(manifest.dump(2), "application/json"));

  auto runtime_files = fv::typical_runtime_files(platform::this_machine(), 10);
  if (!options.java_program.empty()) {
    // Swaps the content of the one file whose path is this machine's java program. It has to
    // happen before serve_runtime receives the list.
    for (auto& f : runtime_files)
      if (f.path == platform::this_machine().java_program) f.content = options.java_program;
    runtime_files.push_back({"release", "file", "JAVA_VERSION=\"25.0.3\"\n"});
  }
  fv::serve_runtime(server, "java-runtime-delta", std::string(platform::this_machine().runtime_platform), runtime_files);
  std::string profile = fv::fabric_profile(drop, kLoader);
  if (!options.loader_main_class.empty()) {
    // The profile is text, so it is parsed, given the new main class and written out again before
    // serve_fabric takes it.
    ordered_json p = ordered_json::parse(profile);
    p["mainClass"] = options.loader_main_class;
    profile = p.dump(2);
  }
  fv::serve_fabric(server, drop, fv::fabric_loader_list(drop, {{kLoader, true}}), kLoader, profile);
  if (!options.loader_jar.empty()) {
    const std::string path = fmt::format("/net/fabricmc/fabric-loader/{}/fabric-loader-{}.jar", kLoader, kLoader);
    server.serve(fv::kFabricMavenHost, path, Reply::ok(options.loader_jar));
    // The sidecar hash comes from the same bytes as the jar, so a checksum comparison succeeds.
    server.serve(fv::kFabricMavenHost, path + ".sha1", Reply::ok(util::sha1_hex(options.loader_jar), "text/plain"));
  }

  // The catalogue: the mod library the in-game mod needs, and one mod, both on the mod CDN.
  out.catalogue.schema = 1;
  // Derives file name and CDN path from the slug: "testmod" gives
  // /data/testmod/versions/v1/testmod-1.0.jar. The version is fixed at 1.0, so the jar passed in
  // should declare the same. Pins keep the order of the calls.
  auto add_pin = [&](const std::string& slug, const std::string& name, const std::string& jar) {
    const std::string file = slug + "-1.0.jar";
    const std::string cdn_path = "/data/" + slug + "/versions/v1/" + file;
    server.serve("cdn.modrinth.com", cdn_path, Reply::ok(jar));
    drops::ModPin pin;
    pin.slug = slug;
    pin.name = name;
    pin.kind = drops::PinKind::required;
    pin.default_on = true;
    pin.channel = "release";
    pin.version_number = "1.0";
    pin.filename = file;
    pin.url = Server::url("cdn.modrinth.com", cdn_path);
    pin.sha512 = util::sha512_hex(jar);
    pin.size = jar.size();
    out.catalogue.drops[drop].push_back(pin);
  };
  add_pin("fabric-api", "Fabric API", fixtures::mod_jar(fixtures::fabric_mod_json("fabric-api", "1.0", "Fabric API")));
  add_pin("testmod", "Test Mod", fixtures::mod_jar(fixtures::fabric_mod_json("testmod", "1.0", "Test Mod")));
  return out;
}

}  // namespace drop_fixture
