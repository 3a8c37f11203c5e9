// The usage-statistics answer of a settings change, applied at once.
#include "analytics/analytics.hpp"
#include "http/session.hpp"
#include "commands/app_state.hpp"
#include "settings/effects.hpp"

namespace settings {

void apply_usage_consent(bool consent, lib::AppState& state) {
  analytics::Analytics& a = state.subsystem<analytics::Analytics>();
  analytics::apply_consent(a, consent);
  // An upload starts on every "yes", whether or not the mode changed; nobody waits for it.
  if (consent)
    state.runtime().spawn(
        analytics::analytics_flush(a, state.subsystem<http::ServiceSessionSlot>(), state.http_client),
        "analytics upload");
}

}  // namespace settings
