// Usage analytics: events under the player's consent, a capped local queue and batched upload.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace analytics {

// Records one event (the name and scalar properties); applies the consent rules.
void track(std::string_view name, const util::json::Json& props);
// Replaces the given context fields (locale, time zone, account kind); absent ones stay.
void set_context(const std::optional<std::string>& loc, const std::optional<std::string>& tz,
                 const std::optional<std::string>& account);

}  // namespace analytics
