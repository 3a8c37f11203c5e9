// Readers of the record arguments, owned by the subsystem of each record.
#pragma once
#include <optional>
#include <string>

#include "util/json.hpp"

namespace lib {

std::optional<std::string> check_record_settings(const util::json::Value& v);
std::optional<std::string> check_record_search_hit(const util::json::Value& v);
std::optional<std::string> check_record_bench_config(const util::json::Value& v);

}  // namespace lib
