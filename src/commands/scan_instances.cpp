/*
 * Puts each id to the check stored in the AppState and collects the accepted ones; with no check
 * installed the set stays empty.
 */
#include "commands/scan_instances.hpp"

#include "commands/app_state.hpp"

namespace lib {

void set_instance_record_check(AppState& state, InstanceRecordCheck check) {
  state.subsystem<InstanceHook>().check.store(check);
}

std::unordered_set<std::string> scan_instances(AppState& state, const std::vector<std::string>& ids) {
  std::unordered_set<std::string> installed;
  // Loaded once, so one scan uses the same check throughout even if another is installed
  // meanwhile.
  InstanceRecordCheck check = state.subsystem<InstanceHook>().check.load();
  if (!check) return installed;
  for (const std::string& id : ids)
    if (check(id)) installed.insert(id);
  return installed;
}

}  // namespace lib
