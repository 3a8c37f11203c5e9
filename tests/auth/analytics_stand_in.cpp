// Stand-ins for the analytics calls of the sign-in until the analytics queue is part of the
// build; weak, so the real ones take over as soon as they are linked.
#include "analytics/analytics.hpp"
#include "lib/command_error.hpp"

namespace analytics {
__attribute__((weak)) void set_account(std::string) {}
__attribute__((weak)) std::string error_kind(const lib::CommandError&) { return "auth"; }
}  // namespace analytics
