// Opening URLs and files in the user's default programs, through a separate opener program
// ("xdg-open") started directly, without a shell, with the URL as its one argument.
#pragma once
#include <mutex>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace platform {

// The opener of one AppState.
class Opener {
 public:
  // The program used from now on (a test installs a fake browser here). Empty restores "xdg-open".
  void set_program(std::string program);
  std::string program() const;

  // Starts the opener for `target` and waits for it to finish. Fails (kind state) when the program
  // cannot be started, ends with a non-zero status or is killed; `target` never reaches a shell and
  // is refused when it could be read as an option.
  lib::Status open(std::string_view target) const;

 private:
  mutable std::mutex m_;
  std::string program_;
};

}  // namespace platform
