// Choosing a Fabric loader build for a game version and fetching its launch profile.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fabric/loader_records.hpp"
#include "core/task.hpp"

namespace http {
class Client;
}

namespace fabric {

// The Fabric meta service's version 2 interface, without a trailing slash.
inline constexpr std::string_view META_BASE = "https://meta.fabricmc.net/v2";

std::string loader_list_url(std::string_view game_version);
std::string profile_url(std::string_view game_version, std::string_view loader_version);

// The first stable loader build of the service's list for the game version, else its first.
lib::Task<lib::Result<std::string>> pick_loader(std::shared_ptr<http::Client> client, std::string game_version);

// The build's launch profile. The body is kept as "fabric-{game}-{loader}.json" in the cache
// folder (atomically, before it is read; failures dropped). A loader version outside
// [0-9A-Za-z.+_-] or failing the safe-name rule is refused before any request.
lib::Task<lib::Result<FabricProfile>> fetch_profile(std::shared_ptr<http::Client> client, std::string game_version,
                                                   std::string loader_version);

struct Resolution {
  std::string loader_version;
  FabricProfile profile;
};

// pick_loader, then fetch_profile for the picked build; the first error ends it.
lib::Task<lib::Result<Resolution>> resolve_fabric(std::shared_ptr<http::Client> client, std::string game_version);

}  // namespace fabric
