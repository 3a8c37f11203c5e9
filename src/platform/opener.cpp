#include "platform/opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

extern char** environ;

namespace platform {

void Opener::set_program(std::string program) {
  std::lock_guard lock(m_);
  program_ = std::move(program);
}

std::string Opener::program() const {
  std::lock_guard lock(m_);
  return program_.empty() ? std::string("xdg-open") : program_;
}

lib::Status Opener::open(std::string_view target) const {
  if (target.empty() || target.front() == '-')
    return lib::fail(lib::CommandError::state(fmt::format("Failed to open {}: not a URL or path", target)));
  if (target.find('\0') != std::string_view::npos)
    return lib::fail(lib::CommandError::state("Failed to open: the address holds a NUL character"));
  std::string program = this->program();
  std::string arg(target);
  std::vector<char*> argv{program.data(), arg.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener reads nothing from us; its output goes where ours goes.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return lib::fail(lib::CommandError::state(
        fmt::format("Failed to open {}: could not start {} ({})", target, program, std::strerror(rc))));

  // An opener that falls back to starting the browser itself may stay until the browser ends:
  // after a few seconds the opening counts as done and the program is reaped in the background.
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return {};  // reaped elsewhere: it started, which is all that can be known
    if (std::chrono::steady_clock::now() >= deadline) {
      std::thread([pid] {
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
      }).detach();
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status))
    return lib::fail(lib::CommandError::state(
        fmt::format("Failed to open {}: {} ended with status {}", target, program, WEXITSTATUS(status))));
  return lib::fail(lib::CommandError::state(
      fmt::format("Failed to open {}: {} was stopped by signal {}", target, program, WTERMSIG(status))));
}

}  // namespace platform
