// The command line another process was started with, as every local user can read it in
// /proc/PID/cmdline. A spawn returns once the child has replaced its memory, which is before the
// kernel has laid out the new program's arguments; until then the file reads empty. So a read
// waits for the first non-empty answer (a process with no arguments at all has at least its
// name), and gives up empty only when the process is gone or the ceiling passed.
#pragma once
#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/wait.hpp"

namespace support {

// The command line as the kernel shows it: the arguments, each ended by a NUL.
inline std::string raw_command_line(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
  std::string text;
  wait_until([&] {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // the process is gone: nothing more will come
    text.assign(std::istreambuf_iterator<char>(in), {});
    return !text.empty();
  });
  return text;
}

// A command line as the kernel shows it, split into its arguments.
inline std::vector<std::string> split_command_line(const std::string& all) {
  std::vector<std::string> argv;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    argv.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return argv;
}

// The command line of `pid`, split into its arguments.
inline std::vector<std::string> command_line(pid_t pid) { return split_command_line(raw_command_line(pid)); }

}  // namespace support
