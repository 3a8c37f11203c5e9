#include "child.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace test_procs {

namespace {

// Field 22 of /proc/PID/stat, counted after the command name (which may hold spaces).
std::string start_time(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
  }
  return field;
}

}  // namespace

void record(pid_t pid) {
  const char* file = std::getenv("OSTREL_TEST_PIDS");
  if (!file || !*file || pid <= 0) return;
  std::string line = std::to_string(pid) + " " + start_time(pid) + "\n";
  int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!::write(fd, line.data(), line.size());  // one short append: lines never interleave
  ::close(fd);
}

Child::Child(const Spawn& spawn) {
  if (spawn.argv.empty()) return;
  // Everything the child needs is made before fork: after it, only async-signal-safe calls.
  std::vector<std::string> env_text;
  if (spawn.env) {
    for (const auto& [k, v] : *spawn.env) env_text.push_back(k + "=" + v);
    const char* run = std::getenv("OSTREL_TEST_RUN");
    if (run && !spawn.env->count("OSTREL_TEST_RUN")) env_text.push_back(std::string("OSTREL_TEST_RUN=") + run);
  }
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = spawn.argv;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const char* out = spawn.stdout_path.empty() ? "/dev/null" : spawn.stdout_path.c_str();
  const char* err = spawn.stderr_path.empty() ? "/dev/null" : spawn.stderr_path.c_str();
  const pid_t parent = ::getpid();

  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the test program already died
    int in = ::open("/dev/null", O_RDONLY);
    int o = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || o < 0 || e < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    for (int fd : {in, o, e})
      if (fd > 2) ::close(fd);
    char** env = spawn.env ? envp.data() : environ;
    ::execvpe(argv[0], argv.data(), env);
    ::_exit(127);
  }
  if (pid_ < 0) return;
  ::setpgid(pid_, pid_);  // also here, so the group exists before either side goes on
  record(pid_);
  static int started = 0;
  const char* pause = std::getenv("OSTREL_TEST_PAUSE_AFTER");
  if (pause && ++started == std::atoi(pause)) ::raise(SIGSTOP);
}

bool Child::running() {
  if (pid_ <= 0 || ended_) return false;
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  if (info.si_pid != pid_) return true;
  ended_ = true;
  status_ = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
  return false;
}

int Child::wait(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

void Child::signal(int sig) {
  if (pid_ > 0 && !ended_) ::kill(pid_, sig);
}

Child::~Child() {
  if (pid_ <= 0) return;
  // Until it is reaped the pid (and so the group id) cannot go to another process.
  if (running()) {
    ::kill(-pid_, SIGTERM);
    wait(std::chrono::seconds(5));
  }
  ::kill(-pid_, SIGKILL);  // what is left of the group, e.g. helpers of an ended launcher
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace test_procs
