// The one way the launcher starts another program (the opener, a file manager, later the game
// and its tools): directly, without a shell, keeping nothing of ours but the three standard
// streams. Every other descriptor (the bridge's sockets, sign-in listeners, TLS connections,
// locks) is closed in the child, whatever its close-on-exec flag.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace platform {

struct SpawnOptions {
  bool stdin_from_null = true;  // the child reads nothing from us
  // The child's working folder; ours when empty.
  std::string working_dir;
  // The child's whole environment as "NAME=value" entries; ours when absent.
  std::optional<std::vector<std::string>> environment;
  // The child leads a new session (and process group), so signals to its group reach what it
  // started and nothing of ours.
  bool own_session = false;
  // Descriptors that become the child's standard output and error; -1 keeps ours.
  int stdout_fd = -1;
  int stderr_fd = -1;
  // Logical processors (bit n = processor n) the child may run on, set before it execs so that
  // every thread it ever starts inherits the mask. Absent: no restriction.
  std::optional<std::uint64_t> cpu_affinity;
};

// A child whose standard output and error are pipes; the reading ends are ours (close-on-exec).
struct PipedProcess {
  pid_t pid = -1;
  int stdout_fd = -1;
  int stderr_fd = -1;
};

// Starts argv[0] (looked up in PATH when it holds no '/') with argv as its arguments. The error
// is the system's description of why it could not start.
lib::Result<pid_t> spawn_program(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// The same with the child's standard output and error piped to us (pipe2, close-on-exec on our
// ends). On failure no descriptor is left open.
lib::Result<PipedProcess> spawn_piped(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Our environment without the variables `drop` names (compared without case).
std::vector<std::string> environment_without(const std::vector<std::string>& drop);

// Marks a descriptor close-on-exec; false when it cannot be.
bool set_close_on_exec(int fd);

}  // namespace platform
