#include "xvfb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace testing_x {

bool Xvfb::start(std::string* why) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *why = "pipe failed";
    return false;
  }
  // Only the writing end goes to the server.
  ::fcntl(fds[1], F_SETFD, 0);
  std::string fd = std::to_string(fds[1]);
  server_ = std::make_unique<test_procs::Child>(test_procs::Spawn{
      {"Xvfb", "-displayfd", fd, "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"}});
  ::close(fds[1]);
  // Xvfb writes the display number it took, then a line break, once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (server_->started() && ::poll(&p, 1, 30000) > 0) {
    char c;
    ssize_t n = ::read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number.push_back(c);
  }
  ::close(fds[0]);
  if (number.empty()) {
    *why = "Xvfb did not start (is the xvfb package installed?)";
    server_.reset();
    return false;
  }
  display_ = ":" + number;
  return true;
}

}  // namespace testing_x
