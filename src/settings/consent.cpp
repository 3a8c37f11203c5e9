// The usage-statistics answer of a settings change, applied at once.
#include "analytics/analytics.hpp"
#include "lib/app_state.hpp"
#include "settings/effects.hpp"

namespace settings {

void apply_usage_consent(bool consent, lib::AppState* state) {
  analytics::apply_consent(consent);
  // An upload starts on every "yes", whether or not the mode changed; nobody waits for it.
  if (consent && state) lib::spawn(analytics::analytics_flush(state->http_client), "analytics upload");
}

}  // namespace settings
