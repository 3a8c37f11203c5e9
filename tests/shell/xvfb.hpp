// A private X server for the tests that show windows: Xvfb on a free display number, ended with
// the test program however that ends.
#pragma once
#include <memory>
#include <string>

#include "child.hpp"

namespace testing_x {

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  // Starts the server with one 1600 × 1000 screen; false (with the reason) when it cannot.
  bool start(std::string* why);
  // ":N"
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<test_procs::Child> server_;
  std::string display_;
};

}  // namespace testing_x
