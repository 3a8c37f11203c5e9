// Record readers of subsystems not built yet: they accept any object. Each subsystem defines
// its own reader in its module and removes it from here.
#include "commands/records.hpp"

namespace lib {

static RecordRead object_only(const util::json::Value& v, const char* name) {
  if (v.is_object()) return {};
  return {util::json::invalid_type(v, std::string("struct ") + name).message};
}

RecordRead read_record_bench_config(const util::json::Value& v) { return object_only(v, "BenchConfig"); }

}  // namespace lib
