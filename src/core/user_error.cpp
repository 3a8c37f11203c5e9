#include "core/user_error.hpp"

#include <cstdio>
#include <string>

namespace util {

void log_line(std::string_view line) {
  std::string whole(line);
  whole.push_back('\n');
  // One call with the whole line: the stream's own lock keeps lines of other threads apart.
  std::fwrite(whole.data(), 1, whole.size(), stderr);
  std::fflush(stderr);
}

void log_error(std::string_view tag, std::string_view error) {
  std::string line = "ostrel: ";
  line.append(tag);
  line.append(" — ");
  line.append(error);
  log_line(line);
}

lib::CommandError user_error(std::string_view sentence, std::string_view tag, std::string_view report) {
  log_error(tag, report);
  return lib::CommandError::state(std::string(sentence));
}

}  // namespace util
