#include "shell/config.hpp"

#include "assets/csp.hpp"
#include "paths/paths.hpp"

#ifndef OSTREL_VERSION
#error "OSTREL_VERSION is set by the build"
#endif
#ifndef OSTREL_UPDATE_PUBKEY
#define OSTREL_UPDATE_PUBKEY ""
#endif

namespace shell {

Config built_in_config() {
  Config c;
  c.version = OSTREL_VERSION;
  c.identifier = std::string(paths::app_identifier);
  util::json::Json updater = util::json::Json::object();
  updater["endpoints"] = {
      "https://" + std::string(assets::service_api_host) + "/updates/latest.json",
      "https://" + std::string(assets::former_service_api_host) + "/updates/latest.json",
  };
  // The minisign public key that verifies updates is a build setting (OSTREL_UPDATE_PUBKEY).
  updater["pubkey"] = OSTREL_UPDATE_PUBKEY;
  updater["windows"] = {{"installMode", "passive"}};
  c.plugins["updater"] = std::move(updater);
  return c;
}

}  // namespace shell
