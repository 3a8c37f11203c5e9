// The one way the launcher starts another program (the opener, a file manager, later the game
// and its tools): directly, without a shell, keeping nothing of ours but the three standard
// streams. Every other descriptor (the bridge's sockets, sign-in listeners, TLS connections,
// locks) is closed in the child, whatever its close-on-exec flag.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "core/result.hpp"

namespace platform {

struct SpawnOptions {
  bool stdin_from_null = true;  // the child reads nothing from us
  bool output_to_null = false;  // its standard output and error go nowhere (a helper's chatter)
};

// Starts argv[0] (looked up in PATH when it holds no '/') with argv as its arguments. The error
// is the system's description of why it could not start.
lib::Result<pid_t> spawn_program(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Marks a descriptor close-on-exec; false when it cannot be.
bool set_close_on_exec(int fd);

}  // namespace platform
