// A private X server for the tests that show windows: Xvfb on a free display number.
#pragma once
#include <sys/types.h>

#include <string>

namespace testing_x {

class Xvfb {
 public:
  Xvfb() = default;
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  // Starts the server with one 1600 × 1000 screen; false (with the reason) when it cannot.
  bool start(std::string* why);
  // ":N"
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_x
