// Which listed versions have an instance with a valid setup record.
#pragma once
#include <string>
#include <unordered_set>
#include <vector>

namespace lib {

// Answers whether the instance of a drop holds a valid setup record. The instances module
// installs its record reader here at start-up; until one is installed no instance counts.
using InstanceRecordCheck = bool (*)(const std::string& drop_id);
void set_instance_record_check(InstanceRecordCheck check);

// Blocking: the ids, in the given order, whose instance has a valid setup record.
std::unordered_set<std::string> scan_instances(const std::vector<std::string>& ids);

}  // namespace lib
