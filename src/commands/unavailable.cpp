/*
 * Builds a state error by putting the command's name into a fixed sentence.
 */
#include "commands/unavailable.hpp"

#include <fmt/format.h>

namespace lib {
CommandError unavailable(std::string_view command) {
  return CommandError::state(fmt::format("{} is not available in this build of Ostrel yet.", command));
}
}  // namespace lib
