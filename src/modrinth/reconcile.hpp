// Before a drop's mods are downloaded: work out the plan and clear the mods folder of the jars
// the launcher installed and no longer wants. The player's own jars are never touched.
#pragma once
#include <filesystem>
#include <string_view>

#include "modrinth/mod_plan.hpp"

namespace modrinth {

// Blocking. Brings the folder to a plan made for it: deletes the recorded jars the selection no
// longer names and the jars named like the plan's pins it does not select, then records —
// atomically and before any download — the new selection together with every jar whose deletion
// failed (kept as stale until a later run removes it). The record's write failure is an io error.
lib::Status reconcile_mods_folder(const ModPlan& plan, const std::filesystem::path& mods_folder);

// The managed-mods record of a selection: slug -> file name (a later pin of the same slug wins).
std::map<std::string, std::string> managed_map(const std::vector<drops::ModPin>& selection);

}  // namespace modrinth
