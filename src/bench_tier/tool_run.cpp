/*
 * Starts a tool with its output on pipes, collects what it prints until both streams end, then
 * reaps it. One deadline covers reading and reaping, and the same check sees the caller's cancel
 * flag, so either one ends the run by killing the process. The pipe ends close themselves when
 * they go out of scope, so every early return leaves no descriptor behind.
 */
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

bool make_pipe(Fd& read_end, Fd& write_end) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return false;
  read_end.fd = p[0];
  write_end.fd = p[1];
  return true;
}

}  // namespace

ToolOutcome run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit, bool capture_stderr,
                     const std::shared_ptr<ToolCancel>& cancel) {
  ToolOutcome o;
  Fd out_r, out_w, err_r, err_w;
  if (!make_pipe(out_r, out_w) || (capture_stderr && !make_pipe(err_r, err_w))) {
    o.start_error = "could not make a pipe";
    return o;
  }
  Fd null_fd;
  if (!capture_stderr) null_fd.fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  platform::SpawnOptions opts;
  opts.stdout_fd = out_w.fd;
  opts.stderr_fd = capture_stderr ? err_w.fd : null_fd.fd;
  auto pid = platform::spawn_program(argv, opts);
  // The parent's write ends must go before reading: while one stays open, the pipe never reports
  // its end and the loop would run to the limit.
  out_w.reset();
  err_w.reset();
  null_fd.reset();
  if (!pid.ok()) {
    o.start_error = pid.error().message;
    return o;
  }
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
    // Waits at most 50 ms, so a cancellation or a passed deadline is noticed even while the tool
    // prints nothing.
    int r = ::poll(fds, n, 50);
    if (r < 0 && errno != EINTR) break;
    for (nfds_t i = 0; i < n && r > 0; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::read(owners[i]->fd, buf, sizeof buf);
      if (got > 0) (owners[i] == &out_r ? o.out : o.err).append(buf, static_cast<std::size_t>(got));
      else if (got == 0 || errno != EINTR) owners[i]->reset();
    }
  }
  int status = 0;
  // Closed streams don't mean the process has ended, so it is polled here under the same deadline.
  for (;;) {
    pid_t w = ::waitpid(*pid, &status, WNOHANG);
    if (w == *pid) break;
    if (w < 0 && errno != EINTR) return o;
    if (abandoned()) {
      ::kill(*pid, SIGKILL);
      while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
      }
      o.timed_out = true;
      return o;
    }
    ::usleep(10'000);
  }
  // A tool ended by a signal leaves exit_code empty.
  if (WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
  return o;
}

}  // namespace bench_tier
