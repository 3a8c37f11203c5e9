// ostrel-fakes: the fake outside services as a program, for tests written in other languages.
//
//   ostrel-fakes [--routes routes.json] [--config-extra '{"time_scale":0.01}'] [--log requests.jsonl]
//                [--account TOKEN:NAME [--gallery N]] [--drop]
//
// routes.json: [{"host": "...", "path": "...", "prefix": false, "status": 200,
//                "headers": {"Content-Type": "application/json"}, "body": "..." | "body_file": "..."}]
// Prints one JSON line {"port", "config", "ca_file"} once it listens, then serves until its
// standard input closes. Point the launcher's OSTREL_TEST_CONFIG at "config".
// --account plays the game vendor's profile, skin uploads, session profile and textures and the
// product service's capes for the player NAME whose Minecraft access token is TOKEN (what a
// sign-in through the fake chain of --routes issues); --gallery lists N capes others shared.
// --drop serves the whole test drop (its manifest replaces one from --routes) with the fake game,
// loader and a runtime whose java runs a JDK >= 24, and names its mod catalogue in the config as
// "catalogue_file"; the ready line's "jdk" is that JDK's folder, or null when there is none (the
// drop is served all the same, but its game cannot start).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "drop_fixture.hpp"
#include "fake_game.hpp"
#include "fakes.hpp"
#include "png_maker.hpp"
#include "product.hpp"
#include "vendor.hpp"

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Serves the test drop and writes its catalogue beside the config; the JDK found, if any.
std::optional<fakes::game::Jdk> serve_test_drop(fakes::Server& server, nlohmann::json& extra) {
  auto jdk = fakes::game::find_jdk();
  drop_fixture::Options options;
  options.client_jar = read_all(fakes::game::game_jar().string());
  options.loader_jar = read_all(fakes::game::loader_jar().string());
  if (jdk) options.java_program = fakes::game::java_forwarder(*jdk);
  options.extra_game_args = {"--accessToken", "${auth_access_token}"};
  auto served = drop_fixture::serve_drop(server, options);
  nlohmann::ordered_json pins = nlohmann::ordered_json::array();
  for (const auto& pin : served.catalogue.drops[drop_fixture::kDrop]) pins.push_back(drops::to_json(pin));
  nlohmann::ordered_json catalogue = {{"schema", served.catalogue.schema},
                                      {"drops", {{drop_fixture::kDrop, pins}}},
                                      {"conflicts", nlohmann::ordered_json::array()}};
  const std::string file = std::filesystem::path(server.config_path()).parent_path() / "catalogue.json";
  std::ofstream(file, std::ios::binary) << catalogue.dump(2);
  extra["catalogue_file"] = file;
  return jdk;
}

}  // namespace

int main(int argc, char** argv) {
  std::string routes_file, log_file, player;
  int gallery = 0;
  bool drop = false;
  nlohmann::json extra = nlohmann::json::object();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--routes" && i + 1 < argc) routes_file = argv[++i];
    else if (a == "--config-extra" && i + 1 < argc) extra = nlohmann::json::parse(argv[++i]);
    else if (a == "--log" && i + 1 < argc) log_file = argv[++i];
    else if (a == "--account" && i + 1 < argc) player = argv[++i];
    else if (a == "--gallery" && i + 1 < argc) gallery = std::stoi(argv[++i]);
    else if (a == "--drop") drop = true;
    else {
      std::cerr << "usage: ostrel-fakes [--routes FILE] [--config-extra JSON] [--log FILE] [--account TOKEN:NAME [--gallery N]] [--drop]\n";
      return 2;
    }
  }
  try {
    fakes::Options options;
    std::shared_ptr<std::ofstream> log;
    auto log_mutex = std::make_shared<std::mutex>();
    if (!log_file.empty()) {
      log = std::make_shared<std::ofstream>(log_file, std::ios::app);
      options.on_request = [log, log_mutex](const fakes::LoggedRequest& r) {
        nlohmann::json line = {{"method", r.method}, {"host", r.host}, {"target", r.target},
                               {"headers", r.headers}, {"body", r.body}, {"in_flight", r.in_flight}};
        std::lock_guard lock(*log_mutex);
        *log << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        log->flush();
      };
    }
    fakes::Server server(options);
    if (!routes_file.empty()) {
      for (const auto& r : nlohmann::json::parse(read_all(routes_file))) {
        fakes::Reply reply;
        reply.status = r.value("status", 200);
        if (r.contains("headers"))
          for (const auto& [k, v] : r["headers"].items()) reply.headers.emplace_back(k, v.get<std::string>());
        if (r.contains("body_file")) reply.body = read_all(r["body_file"].get<std::string>());
        else if (r.contains("body")) reply.body = r["body"].is_string() ? r["body"].get<std::string>() : r["body"].dump();
        std::string host = r.at("host").get<std::string>();
        std::string path = r.at("path").get<std::string>();
        if (r.value("prefix", false)) {
          auto shared = std::make_shared<fakes::Reply>(reply);
          server.route_prefix(host, path, [shared](const fakes::LoggedRequest&) { return *shared; });
        } else {
          server.serve(host, path, reply);
        }
      }
    }
    std::unique_ptr<fakes::skins::Vendor> vendor;
    std::unique_ptr<fakes::capes::Product> product;
    if (!player.empty()) {
      auto colon = player.find(':');
      if (colon == std::string::npos) throw std::runtime_error("--account wants TOKEN:NAME");
      std::string token = player.substr(0, colon);
      std::string name = player.substr(colon + 1);
      // Registered after the --routes, so the vendor answers the profile requests.
      vendor = std::make_unique<fakes::skins::Vendor>(server);
      vendor->set_token(token);
      vendor->set_profile(name, {});
      vendor->set_session_follows_uploads(true);
      product = std::make_unique<fakes::capes::Product>(server);
      product->set_token(token);
      for (int n = 1; n <= gallery; ++n) {
        fakes::capes::StoredCape cape;
        cape.name = "Wearer_" + std::to_string(n);
        cape.png = fakes::png::image(64, 32, static_cast<std::uint32_t>(n));
        cape.shared = true;
        cape.shared_at = 1780000000000 + n * 86400000LL;
        cape.etag = "\"cape-" + std::to_string(n) + "\"";
        char id[33];
        std::snprintf(id, sizeof id, "%08x%024d", n, 0);
        product->set_cape(id, std::move(cape));
      }
    }
    nlohmann::json jdk_home = nullptr;
    if (drop)
      if (auto jdk = serve_test_drop(server, extra)) jdk_home = jdk->home.string();
    server.write_config(extra);
    nlohmann::json ready = {{"port", server.port()}, {"config", server.config_path()}, {"ca_file", server.ca_file()}};
    if (drop) ready["jdk"] = jdk_home;
    std::cout << ready.dump() << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    server.clear_routes();  // the handlers point into `vendor` and `product`
  } catch (const std::exception& e) {
    std::cerr << "ostrel-fakes: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
