#include "shell/config.hpp"

#include "assets/csp.hpp"
#include "paths/paths.hpp"
#include "update/updater.hpp"

#ifndef OSTREL_VERSION
#error "OSTREL_VERSION is set by the build"
#endif

namespace shell {

Config built_in_config() {
  Config c;
  c.version = OSTREL_VERSION;
  c.identifier = std::string(paths::app_identifier);
  util::json::Json updater = util::json::Json::object();
  updater["endpoints"] = update::built_in_endpoints();
  // The minisign public key that verifies updates is a build setting (OSTREL_UPDATE_PUBKEY).
  updater["pubkey"] = update::built_in_pubkey();
  updater["windows"] = {{"installMode", "passive"}};
  c.plugins["updater"] = std::move(updater);
  return c;
}

}  // namespace shell
