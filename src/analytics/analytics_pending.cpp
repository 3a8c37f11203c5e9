// Placeholder until the analytics queue lands: events are dropped.
#include "analytics/analytics.hpp"

namespace analytics {
void track(std::string_view, const util::json::Json&) {}
void set_context(const std::optional<std::string>&, const std::optional<std::string>&,
                 const std::optional<std::string>&) {}
}  // namespace analytics
