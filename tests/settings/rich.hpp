// A settings record that sets every key, for the layout and round-trip tests.
#pragma once
#include "settings/record.hpp"

// Returns a new record by value, so a test can change its copy without affecting another caller.
// Flags come in both states, and some entries leave parts unset, such as the missing icon and page
// of the second mod.
inline settings::Settings rich_settings() {
  settings::Settings s;
  s.msa_client_id = "00000000-0000-0000-0000-00000000abcd";
  s.memory_mib = 6144;
  s.prefer_vulkan = true;
  s.discord_presence = false;
  s.crash_reporting = true;
  s.usage_stats = true;
  s.consent_age_16 = false;
  s.optional_mods = {{"sodium-extra", false}, {"zoomify", true}};

  settings::ExtraMod iris;
  iris.slug = "iris";
  iris.name = "Iris Shaders";
  iris.icon = "https://cdn.modrinth.com/data/YL57xq9U/icon.png";
  iris.page = "https://modrinth.com/mod/iris";
  // Mixes a quote, a backslash, a tab, a two-byte UTF-8 letter and a raw control byte. The space
  // after \x01 matters: the escape would otherwise swallow the "c" as a hex digit.
  iris.summary = "Shaders \"fast\" \\ \t tab, Zo\xC3\xAB, \x01 control";
  // The last number is 2^64 - 1, which a detour through a double or a signed integer would not
  // preserve.
  iris.pins["26.1"] = settings::ExtraPin{"1.9.0+26.1", "release", "iris-1.9.0.jar",
                                         "https://cdn.modrinth.com/data/YL57xq9U/versions/x/iris-1.9.0.jar",
                                         std::string(128, 'a'), 18446744073709551615ull};
  iris.incompatible = {"optifabric"};
  iris.requires_ = {"sodium"};
  settings::ExtraMod sodium;
  sodium.slug = "sodium";
  sodium.name = "Sodium";
  sodium.summary = "Library that Iris Shaders needs to run.";
  // Mirrors requires_ on the first mod, so the link is recorded from both ends.
  sodium.required_by = {"iris"};
  sodium.auto_dep = true;
  sodium.forced = true;
  sodium.version_range = ">=0.6";
  s.extra_mods = {iris, sodium};

  s.removed_mods = {"a", "b"};
  s.cosmetics = {{"head", "halo"}, {"back", "wings"}};
  s.cosmetic_friends = {{"069a79f4-44e9-4726-a5be-fca90e38aaf5", {{"back", "wings"}}}, {"empty-friend", {}}};
  s.nv_threaded_opt_off = true;
  s.nv_prefer_max_pstate = false;
  s.nv_vsync_force_off = true;
  s.skin_history_lookup = true;
  s.presence_badges = false;
  s.import_prompted = true;
  s.last_played = "26.1";
  // Covers a number alone, nothing set, and a false that must stay distinct from unset.
  s.account_settings = {{"069a79f444e94726a5befca90e38aaf5", {4096, std::nullopt}},
                        {"b", {std::nullopt, std::nullopt}},
                        {"c", {std::nullopt, false}}};
  return s;
}
