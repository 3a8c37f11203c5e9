/*
 * Lays one account's overrides over a copy of the settings; an unknown account gets the global
 * values unchanged.
 */
#include "settings/account.hpp"

#include <string>

namespace settings {

Settings clone_settings(const Settings& s) { return s; }

Settings settings_for_account(const Settings& s, std::string_view account_id) {
  Settings copy = clone_settings(s);
  if (copy.account_settings.empty()) return copy;
  auto it = copy.account_settings.find(std::string(account_id));
  if (it == copy.account_settings.end()) return copy;
  if (it->second.memory_mib) copy.memory_mib = *it->second.memory_mib;
  // Presence decides, not the value: a stored false still replaces a global true.
  if (it->second.prefer_vulkan) copy.prefer_vulkan = *it->second.prefer_vulkan;
  return copy;
}

}  // namespace settings
