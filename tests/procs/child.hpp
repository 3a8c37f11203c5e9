// A process a test starts, ended with the test program however that ends: it leads its own
// process group, is killed by the kernel when the test program dies (PR_SET_PDEATHSIG), and the
// guard's destructor ends the whole group and reaps it. When OSTREL_TEST_PIDS names a file, the
// child's pid and start time are appended to it, so the test script can sweep what outlived us.
// OSTREL_TEST_PAUSE_AFTER=N stops the test program (SIGSTOP) right after its Nth child started:
// the test of the test script uses it to kill a test program half-way at a known point.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_procs {

struct Spawn {
  std::vector<std::string> argv;  // argv[0] is looked up in PATH unless it holds a '/'
  // The whole environment of the child; ours when absent. OSTREL_TEST_RUN is carried over either
  // way, so the test script can tell what this run started.
  std::optional<std::map<std::string, std::string>> env;
  std::string stdout_path, stderr_path;  // files to write; /dev/null when empty
  // Standard input is /dev/null; other descriptors without FD_CLOEXEC stay open in the child.
};

// Start it from a thread that outlives it, such as the test's own: the kernel's signal comes when
// the thread that started the child ends.
class Child {
 public:
  explicit Child(const Spawn& spawn);
  ~Child();  // ends the group (SIGTERM, then SIGKILL) and reaps the child
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // False once it has ended (without reaping it, so its pid and group stay ours to signal).
  bool running();
  // The exit status (128 + signal when killed) once it has ended within `limit`; -1 while it runs.
  int wait(std::chrono::milliseconds limit);
  void signal(int sig);  // to the child alone

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// Appends "PID START" to $OSTREL_TEST_PIDS (when set); START is the process's start time from
// /proc, which tells it from a later process that got the same pid.
void record(pid_t pid);

}  // namespace test_procs
