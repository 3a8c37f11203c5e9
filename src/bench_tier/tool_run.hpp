// Runs a short-lived outside tool (nvidia-smi, jcmd) with its output captured, under a time
// limit, and kills it when the limit passes or the caller gives up. Blocking: call it from the
// blocking pool, never from a runtime worker.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench_tier {

// Shared between a run and whoever may abandon it; cancelling kills the running tool.
struct ToolCancel {
  std::atomic<bool> cancelled{false};
};

struct ToolOutcome {
  bool started = false;
  std::string start_error;         // when it did not start: the system's reason
  bool timed_out = false;          // killed at the limit or on cancellation
  std::optional<int> exit_code;    // when it exited normally
  std::string out;                 // standard output, as bytes
  std::string err;                 // standard error (when captured)
};

// argv[0] is the program (a path; looked up in PATH when it holds no '/'). Standard input is
// the null device; standard error is captured when asked, else discarded.
ToolOutcome run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit, bool capture_stderr,
                     const std::shared_ptr<ToolCancel>& cancel = nullptr);

}  // namespace bench_tier
