#include "piston/arguments.hpp"

#include "piston/record_fields.hpp"

namespace piston {

using util::json::Field;
using util::json::Value;

static lib::Status read_argument_value(const Value& v, ArgumentValue& out) {
  if (v.is_string()) {
    out = std::string(v.as_string());
    return {};
  }
  std::vector<std::string> words;
  OSTREL_CHECK(util::json::read(v, words));
  out = std::move(words);
  return {};
}

static lib::Status read_conditional(const Value& v, ConditionalArgument& out) {
  SeenFields seen;
  OSTREL_CHECK(util::json::read_record(v, "ConditionalArgument", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "rules") PISTON_FIELD(seen, 0, key, read_rule_list(f, out.rules));
    if (key == "value") PISTON_FIELD(seen, 1, key, read_argument_value(f, out.value));
    return Field::unknown;
  }));
  OSTREL_CHECK(seen.require(0, "rules"));
  return seen.require(1, "value");
}

lib::Status read_argument(const Value& v, Argument& out) {
  if (v.is_string()) {
    out = std::string(v.as_string());
    return {};
  }
  ConditionalArgument conditional;
  if (!v.is_object() || !read_conditional(v, conditional).ok())
    return lib::fail(lib::CommandError::json(std::string(kArgumentMismatch)));
  out = std::move(conditional);
  return {};
}

static lib::Status read_argument_list(const Value& v, std::vector<Argument>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.reserve(v.size());
  for (const Value& e : v.elements()) OSTREL_CHECK(read_argument(e, out.emplace_back()));
  return {};
}

lib::Status read_arguments(const Value& v, Arguments& out) {
  SeenFields seen;
  return util::json::read_record(v, "Arguments", [&](std::string_view key, const Value& f) -> lib::Result<Field> {
    if (key == "game") PISTON_FIELD(seen, 0, key, read_argument_list(f, out.game));
    if (key == "jvm") PISTON_FIELD(seen, 1, key, read_argument_list(f, out.jvm));
    if (key == "default-user-jvm") {
      OSTREL_CHECK(seen.first(2, key));
      if (!f.is_null()) out.default_user_jvm = f.to_json();
      return Field::known;
    }
    return Field::unknown;
  });
}

}  // namespace piston
