// The settings as they hold for one account: its entry in account_settings applied.
#pragma once
#include <string_view>

#include "settings/record.hpp"

namespace settings {

// A deep copy of the record (nothing shared with the original).
Settings clone_settings(const Settings& s);
// A copy with the account's overrides applied: a present memory_mib or prefer_vulkan replaces the
// global value. The account id is compared byte for byte. Never fails.
Settings settings_for_account(const Settings& s, std::string_view account_id);

}  // namespace settings
