/*
 * Looks up command arguments by key and turns results into the Outcome that settles the page's
 * promise. Both rejection helpers leave `resolved` at its default of false.
 */
#include "commands/command.hpp"

#include <cassert>

namespace lib {

const ArgValue& Args::get(std::string_view key) const {
  for (const auto& [k, v] : items_)
    if (k == key) return v;
  assert(false && "argument not read for this command");
  // With assertions compiled out, an unknown key yields a monostate, and the typed getters then
  // throw std::bad_variant_access.
  static const ArgValue none;
  return none;
}

Outcome resolve_with(const Reply& reply) {
  Outcome o;
  o.resolved = true;
  if (reply.is_bytes) {
    o.is_bytes = true;
    o.body = reply.bytes;
    o.content_type = reply.content_type;
  } else {
    o.body = util::json::dump_compact(reply.value);
    o.content_type = "application/json";
  }
  return o;
}

Outcome reject_with_error(CommandError error) {
  Outcome o;
  o.body = util::json::dump_compact(command_error_to_json(std::move(error)));
  o.content_type = "application/json";
  return o;
}

Outcome reject_with_refusal(std::string_view text) {
  Outcome o;
  o.body = util::json::dump_compact(util::json::Json(std::string(text)));
  o.content_type = "application/json";
  return o;
}

}  // namespace lib
