// The neighbours start-up calls, each behind one small function so that start-up keeps its order
// while a neighbour is still being built (its body then does the least that keeps the order).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "commands/app_state.hpp"

namespace shell::steps {

// Sets the usage-statistics mode from `usage_stats` (analytics::init_mode).
void init_usage_mode(lib::AppState& state, std::optional<bool> usage_stats);
// The process's HTTP client on the network every outside call shares (http::build_client);
// ends the process when it cannot be built.
std::shared_ptr<http::Client> build_http_client();
// The body of the thread "discord-presence" (presence::run_discord_presence).
void run_presence(std::shared_ptr<lib::PresenceChannel> receiver, bool discord_presence);
// The body of the world-sweep thread (import::world_sweep).
void world_sweep();
// The program that opens URLs when the test configuration names one (http::test_config().opener).
std::optional<std::string> opener_override();

}  // namespace shell::steps
