#include "platform/spawn.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

lib::Result<pid_t> spawn_program(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty() || argv.front().empty()) return lib::fail(lib::CommandError::state("no program to start"));
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return lib::fail(lib::CommandError::state("out of memory"));
  int rc = 0;
  if (options.stdin_from_null) rc = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (rc == 0 && options.stdout_fd >= 0) rc = posix_spawn_file_actions_adddup2(&actions, options.stdout_fd, STDOUT_FILENO);
  if (rc == 0 && options.stderr_fd >= 0) rc = posix_spawn_file_actions_adddup2(&actions, options.stderr_fd, STDERR_FILENO);
  // Everything above the standard streams is closed in the child, flagged close-on-exec or not.
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t pid = 0;
  // CPU affinity: a child starts with the mask of the thread that creates it, so the mask is put
  // on this thread for the moment of the spawn and taken off again; the child runs under it from
  // its first instruction, before exec, and every thread of the program inherits it.
  cpu_set_t previous;
  bool pinned = false;
  if (rc == 0 && options.cpu_affinity) {
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int n = 0; n < 64; ++n)
      if ((*options.cpu_affinity >> n) & 1u) CPU_SET(n, &wanted);
    if (CPU_COUNT(&wanted) == 0) rc = EINVAL;
    if (rc == 0) rc = pthread_getaffinity_np(pthread_self(), sizeof previous, &previous);
    if (rc == 0) rc = pthread_setaffinity_np(pthread_self(), sizeof wanted, &wanted);
    pinned = rc == 0;
  }
  if (rc == 0) rc = posix_spawnp(&pid, copy.front().c_str(), &actions, nullptr, args.data(), environ);
  if (pinned) pthread_setaffinity_np(pthread_self(), sizeof previous, &previous);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return lib::fail(lib::CommandError::state(std::strerror(rc)));
  return pid;
}

bool set_close_on_exec(int fd) {
  int flags = ::fcntl(fd, F_GETFD);
  return flags >= 0 && ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

}  // namespace platform
