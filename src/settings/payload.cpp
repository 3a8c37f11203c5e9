// Reading the page's newSettings argument.
#include "settings/change.hpp"
#include "settings/commands.hpp"
#include "settings/record_json.hpp"

namespace settings {

// The payload source reads keys in sorted order, so the first fault found does not depend on the
// page's key order.
lib::Result<Settings> from_json_value(const util::json::Value& v) { return read_settings(v, Source::payload); }

lib::RecordRead read_record_settings(const util::json::Value& v) { return lib::typed_record(from_json_value(v)); }

}  // namespace settings
