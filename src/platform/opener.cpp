#include "platform/opener.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/spawn.hpp"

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
  auto started = spawn_program({program, std::string(target)});
  if (!started.ok())
    return lib::fail(lib::CommandError::state(
        fmt::format("Failed to open {}: could not start {} ({})", target, program, started.error().message)));
  pid_t pid = *started;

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
