// Readers of the record arguments, owned by the subsystem of each record: each parses the value
// once into the typed record the command's body takes.
#pragma once
#include "commands/command_row.hpp"
#include "util/json.hpp"

namespace lib {

RecordRead read_record_bench_config(const util::json::Value& v);  // checked only

}  // namespace lib
