#pragma once
#include <string_view>

#include "core/command_error.hpp"

namespace lib {
// The state error of a command whose subsystem is not part of this build.
CommandError unavailable(std::string_view command);
}  // namespace lib
