#include "bench_tier/tool_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/spawn.hpp"

namespace bench_tier {

namespace {

struct Fd {
  int fd = -1;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

}  // namespace

ToolOutcome run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit, bool capture_stderr,
                     const std::shared_ptr<ToolCancel>& cancel) {
  ToolOutcome o;
  auto child = platform::spawn_piped(argv);
  if (!child.ok()) {
    o.start_error = child.error().message;
    return o;
  }
  auto pid = child->pid;
  Fd out_r{child->stdout_fd}, err_r{child->stderr_fd};
  o.started = true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto abandoned = [&] {
    return std::chrono::steady_clock::now() >= deadline || (cancel && cancel->cancelled.load());
  };
  // Read both streams to their end, then reap; a limit or a cancellation kills the tool.
  char buf[8192];
  while ((out_r.fd >= 0 || err_r.fd >= 0) && !abandoned()) {
    pollfd fds[2];
    nfds_t n = 0;
    Fd* owners[2];
    for (Fd* f : {&out_r, &err_r})
      if (f->fd >= 0) {
        fds[n] = {f->fd, POLLIN, 0};
        owners[n++] = f;
      }
    int r = ::poll(fds, n, 50);
    if (r < 0 && errno != EINTR) break;
    for (nfds_t i = 0; i < n && r > 0; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::read(owners[i]->fd, buf, sizeof buf);
      if (got > 0) {
        // Standard error is read either way, so a chatty tool never blocks on a full pipe.
        if (owners[i] == &out_r) o.out.append(buf, static_cast<std::size_t>(got));
        else if (capture_stderr) o.err.append(buf, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        owners[i]->reset();
      }
    }
  }
  int status = 0;
  for (;;) {
    pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) return o;
    if (abandoned()) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      o.timed_out = true;
      return o;
    }
    ::usleep(10'000);
  }
  if (WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
  return o;
}

}  // namespace bench_tier
