// Reading the page's newSettings argument.
#include "commands/records.hpp"
#include "settings/change.hpp"
#include "settings/record_json.hpp"

namespace settings {

lib::Result<Settings> from_json_value(const util::json::Value& v) { return read_settings(v, Source::payload); }

}  // namespace settings

namespace lib {

RecordRead read_record_settings(const util::json::Value& v) { return typed_record(settings::from_json_value(v)); }

}  // namespace lib
