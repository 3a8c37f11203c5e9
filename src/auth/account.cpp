/*
 * Converts a game profile to and from JSON through one field table, with "id" and "name" both
 * marked as required.
 */
#include "auth/account.hpp"

#include "util/record.hpp"

namespace auth {

using util::json::Value;
using util::record::field;
using util::record::required;

// The pointer is never read; its type alone says which record the table describes.
constexpr auto record_table(const McProfile*) {
  return util::record::table<McProfile>("McProfile",  //
                                        field("id", &McProfile::id, required),
                                        field("name", &McProfile::name, required));
}

lib::Status read_profile(const Value& v, McProfile& out) { return util::record::read_value(v, out); }

util::json::Json profile_json(const McProfile& p) { return util::record::write(p); }

}  // namespace auth
