// The readiness check of an installed drop: whether its instance can be used as it stands,
// without running the prepare pipeline again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drops/catalogue.hpp"
#include "modrinth/mod_plan.hpp"
#include "settings/record.hpp"

namespace mod_commands {

// What the check needs of the drop's setup record (ostrel-instance.json).
struct SetupRecordView {
  std::uint64_t last_setup_unix = 0;
  std::vector<drops::ModPin> installed_mods;
  std::vector<std::string> classpath;
};

// Ready when the record is at most seven days old at `now_unix` (a record from the future, or
// no clock, counts as fresh), the drop's mod plan selects exactly the installed (slug, version
// number) pairs, every classpath file and every planned jar exists, and the mods folder's
// dependency state matches. Blocking; any failure only means "not ready".
// The instance subsystem's check_deps_state loads the record and calls this with the plan the
// preparation goes on with; the others plan the drop with these settings first.
bool setup_is_ready(const modrinth::ModPlan& plan, const std::filesystem::path& mods_folder,
                    const SetupRecordView& record, std::optional<std::int64_t> now_unix);
bool setup_is_ready(std::string_view drop_id, const settings::Settings& settings, const SetupRecordView& record,
                    std::optional<std::int64_t> now_unix);
bool setup_is_ready(const drops::ModCatalogue& catalogue, std::string_view drop_id, const settings::Settings& settings,
                    const SetupRecordView& record, std::optional<std::int64_t> now_unix);

}  // namespace mod_commands
