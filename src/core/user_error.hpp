// The state error for a job that did not finish, with its one diagnostic line.
#pragma once
#include <string_view>

#include "core/command_error.hpp"

namespace util {

// Writes "ostrel: {tag} — {report}" to standard error and returns a state error with the sentence.
lib::CommandError user_error(std::string_view sentence, std::string_view tag, std::string_view report);

// Writes one diagnostic line "ostrel: {tag} — {error}" to standard error, whole.
void log_error(std::string_view tag, std::string_view error);
// Writes any line to standard error, whole.
void log_line(std::string_view line);

}  // namespace util
