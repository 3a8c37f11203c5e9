// The Settings record (settings.json) and the records it holds: ExtraMod with its ExtraPin
// entries (mods added from Modrinth) and AccountOverrides (per-account heap size and renderer).
// Plain values: copying copies everything. The default-constructed record is the default of
// every key (what reading "{}" gives).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace settings {

// The file of one mod for one drop.
struct ExtraPin {
  std::string version_number;
  std::string channel;  // Modrinth release channel ("release" for a stable build)
  std::string filename;
  std::string url;
  std::string sha512;  // lower-case hex
  std::uint64_t size = 0;

  bool operator==(const ExtraPin&) const = default;
};

// One mod of extra_mods: picked by the player, or a library the launcher added for another mod.
struct ExtraMod {
  std::string slug;
  std::string name;
  std::optional<std::string> icon;
  std::optional<std::string> page;
  std::optional<std::string> summary;
  std::map<std::string, ExtraPin> pins;  // drop id -> file
  std::vector<std::string> incompatible;
  std::vector<std::string> requires_;  // key "requires" (a reserved word in C++)
  std::vector<std::string> required_by;
  bool auto_dep = false;
  bool forced = false;
  std::optional<std::string> version_range;

  bool operator==(const ExtraMod&) const = default;
};

// One account's overrides; an absent member leaves the global setting in force.
struct AccountOverrides {
  std::optional<std::uint32_t> memory_mib;
  std::optional<bool> prefer_vulkan;

  bool operator==(const AccountOverrides&) const = default;
};

// Members in key order: the order every writer emits them and the positions of the array form.
struct Settings {
  std::optional<std::string> msa_client_id;
  std::optional<std::uint32_t> memory_mib;
  bool prefer_vulkan = false;
  bool discord_presence = true;
  bool crash_reporting = false;
  std::optional<bool> usage_stats;
  std::optional<bool> consent_age_16;
  std::map<std::string, bool> optional_mods;
  std::vector<ExtraMod> extra_mods;
  std::vector<std::string> removed_mods;
  std::map<std::string, std::string> cosmetics;
  std::map<std::string, std::map<std::string, std::string>> cosmetic_friends;
  bool nv_threaded_opt_off = false;
  bool nv_prefer_max_pstate = false;
  bool nv_vsync_force_off = false;
  bool skin_history_lookup = false;
  bool presence_badges = true;
  bool import_prompted = false;
  std::optional<std::string> last_played;
  std::map<std::string, AccountOverrides> account_settings;  // account id -> overrides

  bool operator==(const Settings&) const = default;
};

}  // namespace settings
