// The JVM and game argument lists of a version description.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "piston/rules.hpp"
#include "util/json.hpp"

namespace piston {

// A conditional argument's words: one text, or several in order (an empty list gives none).
using ArgumentValue = std::variant<std::string, std::vector<std::string>>;

struct ConditionalArgument {
  std::vector<Rule> rules;
  ArgumentValue value;
};

// A plain word (may hold ${name} placeholders), or words that apply under rules.
using Argument = std::variant<std::string, ConditionalArgument>;

struct Arguments {
  std::vector<Argument> game;
  std::vector<Argument> jvm;
  std::optional<util::json::Json> default_user_jvm;  // kept as read, never interpreted
};

// The text every failure inside one argument entry is reported with.
inline constexpr std::string_view kArgumentMismatch = "data did not match any variant of untagged enum Argument";

lib::Status read_argument(const util::json::Value& v, Argument& out);
lib::Status read_arguments(const util::json::Value& v, Arguments& out);

}  // namespace piston
