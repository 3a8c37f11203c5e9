// The two analytics calls of the account commands, for builds whose analytics module does not
// define them yet: weak, so the analytics module's own definitions take over once linked.
#include "analytics/analytics.hpp"
#include "lib/command_error.hpp"

namespace analytics {
__attribute__((weak)) void set_account(std::string) {}
__attribute__((weak)) std::string error_kind(const lib::CommandError&) { return "state"; }
}  // namespace analytics
