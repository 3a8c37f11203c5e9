/*
 * Turns the argument lists of a version description from parsed JSON into Argument variants.
 * read_arguments hands the object to the record reader, whose table sends "game" and "jvm" through
 * read_argument_list and so each element through read_argument. An entry that is not a plain
 * string goes through ConditionalArgument's own table, which reads its rules and its words.
 */
#include "piston/arguments.hpp"

#include "util/record.hpp"

namespace piston {

using util::json::Value;
using util::record::field;
using util::record::required;

static lib::Status read_argument_value(const Value& v, ArgumentValue& out) {
  if (v.is_string()) {
    out = std::string(v.as_string());
    return {};
  }
  // A string stays one word even with spaces in it; any other value has to read as a list of
  // strings.
  std::vector<std::string> words;
  OSTREL_CHECK(util::json::read(v, words));
  out = std::move(words);
  return {};
}

static lib::Status read_argument_list(const Value& v, std::vector<Argument>& out) {
  if (!v.is_array()) return lib::fail(util::json::invalid_type(v, "a sequence"));
  out.reserve(v.size());
  // Each entry is appended first and then filled in place.
  for (const Value& e : v.elements()) OSTREL_CHECK(read_argument(e, out.emplace_back()));
  return {};
}

constexpr auto record_table(const ConditionalArgument*) {
  return util::record::table<ConditionalArgument>(
      "ConditionalArgument",  //
      field<read_rule_list>("rules", &ConditionalArgument::rules, required),
      field<read_argument_value>("value", &ConditionalArgument::value, required));
}

constexpr auto record_table(const Arguments*) {
  return util::record::table<Arguments>("Arguments",  //
                                        field<read_argument_list>("game", &Arguments::game),
                                        field<read_argument_list>("jvm", &Arguments::jvm),
                                        field("default-user-jvm", &Arguments::default_user_jvm));
}

lib::Status read_argument(const Value& v, Argument& out) {
  if (v.is_string()) {
    out = std::string(v.as_string());
    return {};
  }
  // Read into a local, so `out` is untouched on failure; the reader's own error gives way to the
  // one fixed text.
  ConditionalArgument conditional;
  if (!v.is_object() || !util::record::read_value(v, conditional).ok())
    return lib::fail(lib::CommandError::json(std::string(kArgumentMismatch)));
  out = std::move(conditional);
  return {};
}

lib::Status read_arguments(const Value& v, Arguments& out) { return util::record::read_value(v, out); }

}  // namespace piston
