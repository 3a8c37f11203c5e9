#include "auth/account.hpp"

namespace auth {

using util::json::Field;
using util::json::Value;

lib::Status read_profile(const Value& v, McProfile& out) {
  bool has_id = false, has_name = false;
  OSTREL_CHECK(util::json::read_record(v, "McProfile", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "id") {
      OSTREL_CHECK(util::json::read(f, out.id));
      has_id = true;
      return Field::known;
    }
    if (key == "name") {
      OSTREL_CHECK(util::json::read(f, out.name));
      has_name = true;
      return Field::known;
    }
    return Field::unknown;
  }));
  if (!has_id) return lib::fail(util::json::missing_field("id"));
  if (!has_name) return lib::fail(util::json::missing_field("name"));
  return {};
}

util::json::Json profile_json(const McProfile& p) {
  util::json::Json j = util::json::Json::object();
  j["id"] = p.id;
  j["name"] = p.name;
  return j;
}

}  // namespace auth
