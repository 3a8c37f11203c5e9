// Bodies of the start-up neighbours. The ones whose subsystem has not landed yet keep start-up's
// order and do nothing else; each is replaced by the call named in startup_steps.hpp.
#include "shell/startup_steps.hpp"

#include "analytics/analytics.hpp"
#include "http/client.hpp"
#include "http/test_config.hpp"
#include "import/locate.hpp"
#include "presence/worker.hpp"

namespace shell::steps {

void init_usage_mode(lib::AppState& state, std::optional<bool> usage_stats) {
  analytics::init_mode(state.subsystem<analytics::Analytics>(), usage_stats);
}

std::shared_ptr<http::Client> build_http_client() { return http::build_client(); }

void run_presence(std::shared_ptr<lib::PresenceChannel> receiver, bool discord_presence) {
  presence::run_discord_presence(std::move(receiver), discord_presence);
}

void world_sweep() { import::world_sweep_thread(); }

std::optional<std::string> opener_override() { return http::test_config().opener; }

}  // namespace shell::steps
