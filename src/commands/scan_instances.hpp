// Which listed versions have an instance with a valid setup record.
#pragma once
#include <atomic>
#include <string>
#include <unordered_set>
#include <vector>

namespace lib {

struct AppState;

// Answers whether the instance of a drop holds a valid setup record. The instances module
// installs its record reader in the AppState at start-up; until one is installed no instance
// counts.
using InstanceRecordCheck = bool (*)(const std::string& drop_id);
struct InstanceHook {
  std::atomic<InstanceRecordCheck> check{nullptr};
};
void set_instance_record_check(AppState& state, InstanceRecordCheck check);

// Blocking: the ids, in the given order, whose instance has a valid setup record.
std::unordered_set<std::string> scan_instances(AppState& state, const std::vector<std::string>& ids);

}  // namespace lib
