/*
 * Starts child processes with posix_spawnp and helps callers wait for them and choose what they
 * inherit. Both public starters go through start(), which turns the options into an ordered list
 * of file actions plus spawn attributes; spawn_piped adds two pipes around it and gives their
 * reading ends to the caller. The posix_spawn and pthread calls return their error number, carried
 * in rc, while pipe2, fcntl and waitpid set errno. A started child still has to be reaped, which
 * wait_succeeded does.
 */
#include "platform/spawn.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

struct Pipe {
  int read = -1, write = -1;
  bool open() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
  void close_all() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
    read = write = -1;
  }
};

// Starts the child; `out`/`err` (when given) become its descriptors 1 and 2.
lib::Result<pid_t> start(const std::vector<std::string>& argv, const SpawnOptions& options, const Pipe* out,
                         const Pipe* err) {
  if (argv.empty() || argv.front().empty()) return lib::fail(lib::CommandError::state("no program to start"));
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  // posix_spawnp wants mutable char pointers, so they point into a private copy. The copy is
  // complete before the first pointer is taken, because a vector that grew afterwards could move
  // its strings and leave the pointers dangling.
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<std::string> env_copy;
  std::vector<char*> env;
  if (options.environment) {
    env_copy = *options.environment;
    for (auto& e : env_copy) env.push_back(e.data());
    env.push_back(nullptr);
  }

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return lib::fail(lib::CommandError::state("out of memory"));
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return lib::fail(lib::CommandError::state("out of memory"));
  }
  int rc = 0;
  // The child runs the file actions in the order they are added here, and a failed add skips the
  // rest through rc. The redirections must precede closefrom, which closes the pipe ends that dup2
  // copies from.
  if (options.stdin_from_null) rc = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (rc == 0 && options.output_to_null) {
    rc = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // dup2 clears close-on-exec on the copies the child keeps.
  if (rc == 0 && out) rc = posix_spawn_file_actions_adddup2(&actions, out->write, STDOUT_FILENO);
  if (rc == 0 && err) rc = posix_spawn_file_actions_adddup2(&actions, err->write, STDERR_FILENO);
  // Everything above the standard streams is closed in the child, flagged close-on-exec or not.
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // The folder changes before exec, so a relative argv[0] that holds a '/' is looked up from
  // working_dir, not from our folder.
  if (rc == 0 && !options.working_dir.empty())
    rc = posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());
  if (rc == 0 && options.own_session) rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  // CPU affinity: a child starts with the mask of the thread that creates it, so the mask is put
  // on this thread for the moment of the spawn and taken off again; the child runs under it from
  // its first instruction, before exec, and every thread of the program inherits it.
  cpu_set_t previous;
  bool pinned = false;
  if (rc == 0 && options.cpu_affinity) {
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    // A mask of 5 (binary 101) selects processors 0 and 2; a mask of 0 selects none and fails with
    // EINVAL before anything starts.
    for (int n = 0; n < 64; ++n)
      if ((*options.cpu_affinity >> n) & 1u) CPU_SET(n, &wanted);
    if (CPU_COUNT(&wanted) == 0) rc = EINVAL;
    if (rc == 0) rc = pthread_getaffinity_np(pthread_self(), sizeof previous, &previous);
    if (rc == 0) rc = pthread_setaffinity_np(pthread_self(), sizeof wanted, &wanted);
    pinned = rc == 0;
  }
  if (rc == 0)
    rc = posix_spawnp(&pid, copy.front().c_str(), &actions, &attr, args.data(),
                      options.environment ? env.data() : environ);
  posix_spawnattr_destroy(&attr);
  // The old mask goes back whether or not the spawn worked. When pinned is false the mask was not
  // changed and previous may hold nothing.
  if (pinned) pthread_setaffinity_np(pthread_self(), sizeof previous, &previous);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return lib::fail(lib::CommandError::state(std::strerror(rc)));
  return pid;
}

}  // namespace

// True only for a normal exit with code 0; a death by signal, another code, a waitpid error or a
// timeout gives false. The child is looked at before the clock, so a limit of 0 still gets one
// look, and 25 ms gives looks at about 0, 10, 20 and 30 ms.
bool wait_succeeded(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      // A timeout does not kill the child. The detached thread waits for its end and collects it,
      // since it would otherwise stay behind as a zombie.
      std::thread([pid] {
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

lib::Result<pid_t> spawn_program(const std::vector<std::string>& argv, const SpawnOptions& options) {
  return start(argv, options, nullptr, nullptr);
}

lib::Result<PipedProcess> spawn_piped(const std::vector<std::string>& argv, const SpawnOptions& options) {
  Pipe out, err;
  if (!out.open() || !err.open()) {
    int e = errno;
    out.close_all();
    err.close_all();
    return lib::fail(lib::CommandError::state(std::strerror(e)));
  }
  // Our writing ends are closed whether or not the start worked: while one stays open here, a
  // reader of the pipe never sees end of file.
  auto pid = start(argv, options, &out, &err);
  ::close(out.write);
  ::close(err.write);
  if (!pid.ok()) {
    ::close(out.read);
    ::close(err.read);
    return lib::fail(std::move(pid).error());
  }
  return PipedProcess{*pid, out.read, err.read};
}

std::vector<std::string> environment_without(const std::vector<std::string>& drop) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    std::string_view name = entry.substr(0, entry.find('='));
    bool dropped = false;
    // Equal length is required as well as equal letters: dropping http_proxy also removes
    // HTTP_PROXY=x but keeps HTTP_PROXY2=x. An entry without '=' counts as all name.
    for (const auto& d : drop)
      if (d.size() == name.size() && ::strncasecmp(d.data(), name.data(), name.size()) == 0) dropped = true;
    if (!dropped) out.emplace_back(entry);
  }
  return out;
}

bool set_close_on_exec(int fd) {
  int flags = ::fcntl(fd, F_GETFD);
  return flags >= 0 && ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

}  // namespace platform
